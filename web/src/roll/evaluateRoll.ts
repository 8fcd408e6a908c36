// One roll of an action: parse, draw every die, choose the kept ones, add up. Pure apart from
// the draws.
import { NOTATION_MESSAGES, formatDisplay, isSingleD20, parseExpression } from '../notation';
import type { DiceTerm } from '../notation';
import type { DieSource, EvaluationResult, RollAction, RollMode, RolledDie } from './rollTypes';

/** Which of a term's dice count, in draw order. Ties go to the earlier die. */
function keptDice(values: readonly number[], term: DiceTerm, mode: RollMode): boolean[] {
  const [first = 0, second = 0] = values;
  if (mode === 'advantage') return first >= second ? [true, false] : [false, true];
  if (mode === 'disadvantage') return first <= second ? [true, false] : [false, true];
  if (term.rule === undefined) return values.map(() => true);

  const descending = term.rule === 'kh' || term.rule === 'dh';
  const ranking = values
    .map((_, i) => i)
    .sort((a, b) => {
      const byValue = descending ? (values[b] ?? 0) - (values[a] ?? 0) : (values[a] ?? 0) - (values[b] ?? 0);
      return byValue || a - b;
    });
  const chosen = new Set(ranking.slice(0, term.limit ?? 0));
  const keeps = term.rule.startsWith('k');
  return values.map((_, i) => chosen.has(i) === keeps);
}

export function evaluateRoll(action: RollAction, source: DieSource): EvaluationResult {
  const parsed = parseExpression(action.expression);
  if (!parsed.ok) return parsed;
  const single = isSingleD20(parsed.terms);
  if (action.mode !== 'normal' && !single) {
    return { ok: false, code: 'mode_not_allowed', message: NOTATION_MESSAGES.mode_not_allowed };
  }

  const dice: RolledDie[] = [];
  let modifier = 0;
  for (const term of parsed.terms) {
    if (term.kind === 'number') {
      modifier += term.value;
      continue;
    }
    // Only the single d20 can get here in advantage or disadvantage: it is rolled twice.
    const draws = action.mode === 'normal' ? term.count : 2;
    const values = Array.from({ length: draws }, () => source.face(term.faces));
    const kept = keptDice(values, term, action.mode);
    values.forEach((value, i) => dice.push({ faces: term.faces, value, sign: term.sign, kept: kept[i] ?? false }));
  }

  const keptDie = dice.filter((die) => die.kept);
  return {
    ok: true,
    result: {
      action,
      display: formatDisplay(parsed.terms),
      mode: action.mode,
      dice,
      modifier,
      total: keptDie.reduce((sum, die) => sum + die.sign * die.value, modifier),
      keptNaturalTwenty: single && keptDie.some((die) => die.value === 20),
      keptNaturalOne: single && keptDie.some((die) => die.value === 1),
    },
  };
}
