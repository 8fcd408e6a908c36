// One roll of an action: parse, draw every die, choose the kept ones, add up. Pure apart from
// the draws.
import { NOTATION_MESSAGES, formatDisplay, isSingleD20, parseExpression } from '../notation';
import type { DiceTerm } from '../notation';
import type { DieSource, EvaluationResult, RollAction, RollMode, RolledDie } from './rollTypes';

/** Which of a term's dice count, in draw order; null when all do. Ties go to the earlier die. */
function keptDice(values: readonly number[], term: DiceTerm, mode: RollMode): boolean[] | null {
  const [first = 0, second = 0] = values;
  if (mode === 'advantage') return first >= second ? [true, false] : [false, true];
  if (mode === 'disadvantage') return first <= second ? [true, false] : [false, true];
  if (term.rule === undefined) return null;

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

  // Plain loops: a hundred-die roll is the hot path of every big roll.
  const dice: RolledDie[] = [];
  let modifier = 0;
  let keptSum = 0;
  let naturalTwenty = false;
  let naturalOne = false;
  for (const term of parsed.terms) {
    if (term.kind === 'number') {
      modifier += term.value;
      continue;
    }
    // Only the single d20 can get here in advantage or disadvantage: it is rolled twice.
    const { faces, sign } = term;
    if (action.mode === 'normal' && term.rule === undefined) {
      // Every die counts: draw, record and add in one pass.
      for (let i = 0; i < term.count; ++i) {
        const value = source.face(faces);
        dice.push({ faces, value, sign, kept: true });
        keptSum += sign * value;
        naturalTwenty ||= value === 20;
        naturalOne ||= value === 1;
      }
      continue;
    }
    const draws = action.mode === 'normal' ? term.count : 2;
    const values: number[] = [];
    for (let i = 0; i < draws; ++i) values.push(source.face(faces));
    const kept = keptDice(values, term, action.mode);
    for (let i = 0; i < draws; ++i) {
      const value = values[i] as number;
      const counts = kept === null || kept[i] === true;
      dice.push({ faces, value, sign, kept: counts });
      if (!counts) continue;
      keptSum += sign * value;
      naturalTwenty ||= value === 20;
      naturalOne ||= value === 1;
    }
  }

  return {
    ok: true,
    result: {
      action,
      display: formatDisplay(parsed.terms),
      mode: action.mode,
      dice,
      modifier,
      total: modifier + keptSum,
      keptNaturalTwenty: single && naturalTwenty,
      keptNaturalOne: single && naturalOne,
    },
  };
}
