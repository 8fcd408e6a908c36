// The table of dice expressions shared with the backend's test suite (testdata/). Test support.
import tableText from '../../../testdata/dice-expressions.json?raw';

type Part = string | [string, number];
type Verdict = { terms: string } | { error: string };

interface SharedCase {
  input?: string;
  parts?: Part[];
  web: Verdict;
  native: Verdict;
  differs?: string;
}

export interface ExpressionCase {
  input: string;
  web: Verdict;
  native: Verdict;
  differs: string | undefined;
}

function caseInput(item: SharedCase): string {
  if (item.input !== undefined) return item.input;
  return (item.parts ?? []).map((part) => (typeof part === 'string' ? part : part[0].repeat(part[1]))).join('');
}

export const sharedCases: ExpressionCase[] = (JSON.parse(tableText) as { cases: SharedCase[] }).cases.map((item) => ({
  input: caseInput(item),
  web: item.web,
  native: item.native,
  differs: item.differs,
}));

/** The interface's code for each native ExpressionError, in the native order. */
export const NATIVE_ERRORS: Readonly<Record<string, string>> = {
  empty: 'Empty',
  too_long: 'TooLong',
  syntax: 'Syntax',
  too_many_terms: 'TooManyTerms',
  unsupported_die: 'UnsupportedDie',
  bad_count: 'NoDice',
  too_many_dice: 'TooManyDice',
  bad_keep_drop: 'BadKeepDrop',
  modifier_too_large: 'ConstantTooLarge',
};
