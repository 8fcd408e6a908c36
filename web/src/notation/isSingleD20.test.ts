import { expect, it } from 'vitest';
import { isSingleD20, parseExpression } from './index';

it.each([
  ['1d20', true],
  ['d20', true],
  ['1d20+5', true],
  ['d20 - 2 + 1', true],
  ['-3+01d20', true],
  ['2d20', false],
  ['-1d20', false],
  ['1d20kh1', false],
  ['1d20+1d4', false],
  ['1d20+1d20', false],
  ['1d12', false],
  ['5', false],
])('%s: %s', (text, single) => {
  const parsed = parseExpression(text);
  expect(parsed.ok && isSingleD20(parsed.terms)).toBe(single);
});

it('is false for no terms', () => {
  expect(isSingleD20([])).toBe(false);
});
