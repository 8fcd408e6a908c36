// The two printed forms of parsed terms: compact (2d6+1d4-2) and display (2d6 + 1d4 - 2).
import type { NotationTerm } from './notationTypes';

function isNegative(term: NotationTerm): boolean {
  return term.kind === 'number' ? term.value < 0 : term.sign < 0;
}

/** The term without its sign; the count is always written and leading zeros are gone. */
function termBody(term: NotationTerm): string {
  if (term.kind === 'number') return String(Math.abs(term.value));
  const rule = term.rule === undefined ? '' : `${term.rule}${term.limit ?? ''}`;
  return `${term.count}d${term.faces}${rule}`;
}

export function formatCompact(terms: readonly NotationTerm[]): string {
  return terms.map((term, i) => (isNegative(term) ? '-' : i === 0 ? '' : '+') + termBody(term)).join('');
}

export function formatDisplay(terms: readonly NotationTerm[]): string {
  return terms
    .map((term, i) => {
      if (i === 0) return (isNegative(term) ? '-' : '') + termBody(term);
      return (isNegative(term) ? '- ' : '+ ') + termBody(term);
    })
    .join(' ');
}
