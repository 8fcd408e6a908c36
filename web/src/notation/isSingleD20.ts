// Whether advantage and disadvantage apply: exactly one dice term, and that one a plain +1d20.
import type { NotationTerm } from './notationTypes';

export function isSingleD20(terms: readonly NotationTerm[]): boolean {
  const dice = terms.filter((term) => term.kind === 'dice');
  if (dice.length !== 1) return false;
  const [term] = dice;
  return term?.kind === 'dice' && term.sign === 1 && term.count === 1 && term.faces === 20 && term.rule === undefined;
}
