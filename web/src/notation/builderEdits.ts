// The custom-roll builder's text edits: adding and removing dice and stepping the modifier.
// An edit that would break a limit fails with that limit's message and changes nothing.
import { formatCompact } from './formatExpression';
import { parseExpression } from './parseExpression';
import type { DiceTerm, DieFaces, EditResult, NotationTerm } from './notationTypes';
import { trimWhiteSpace } from './whiteSpace';

type Reading = { ok: true; terms: NotationTerm[] } | { ok: false; message: string };

/** A blank text is no terms; anything else must parse. */
export function readBuilderText(text: string): Reading {
  if (trimWhiteSpace(text) === '') return { ok: true, terms: [] };
  const parsed = parseExpression(text);
  return parsed.ok ? parsed : { ok: false, message: parsed.message };
}

/** Prints the terms compactly and parses that once more, so every limit is checked. */
function writeTerms(terms: readonly NotationTerm[]): EditResult {
  if (terms.length === 0) return { ok: true, text: '' };
  const text = formatCompact(terms);
  const again = parseExpression(text);
  return again.ok ? { ok: true, text } : { ok: false, message: again.message };
}

/** Added, without a keep/drop rule: the only dice terms the builder counts and edits. */
export function isPlainDice(term: NotationTerm): term is DiceTerm {
  return term.kind === 'dice' && term.sign === 1 && term.rule === undefined;
}

export function stepDieText(text: string, faces: DieFaces, delta: 1 | -1): EditResult {
  const read = readBuilderText(text);
  if (!read.ok) return read;
  const terms = [...read.terms];
  const index = terms.findIndex((term) => isPlainDice(term) && term.faces === faces);
  const target = index < 0 ? undefined : (terms[index] as DiceTerm);

  if (delta < 0) {
    if (target === undefined) return { ok: true, text };
    if (target.count === 1) terms.splice(index, 1);
    else terms[index] = { ...target, count: target.count - 1 };
    return writeTerms(terms);
  }
  if (target !== undefined) {
    terms[index] = { ...target, count: target.count + 1 };
  } else {
    let lastDice = -1;
    terms.forEach((term, i) => {
      if (term.kind === 'dice') lastDice = i;
    });
    terms.splice(lastDice + 1, 0, { kind: 'dice', sign: 1, count: 1, faces });
  }
  return writeTerms(terms);
}

export function stepModifierText(text: string, delta: number): EditResult {
  const read = readBuilderText(text);
  if (!read.ok) return read;
  let modifier = delta;
  const terms: NotationTerm[] = [];
  for (const term of read.terms) {
    if (term.kind === 'number') modifier += term.value;
    else terms.push(term);
  }
  if (modifier !== 0) terms.push({ kind: 'number', value: modifier });
  return writeTerms(terms);
}
