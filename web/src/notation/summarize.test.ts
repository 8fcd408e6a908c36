import { expect, it } from 'vitest';
import { summarize } from './index';
import type { BuilderSummary } from './index';

const invalid: BuilderSummary = { valid: false, quantities: [], modifier: 0, modeAllowed: false };

it.each<[string, BuilderSummary]>([
  ['', { valid: true, quantities: [], modifier: 0, modeAllowed: false }],
  [' \t ', { valid: true, quantities: [], modifier: 0, modeAllowed: false }],
  ['1d20+5', { valid: true, quantities: [{ faces: 20, count: 1 }], modifier: 5, modeAllowed: true }],
  [
    '2d6+1d20+3d6-1d4+4d8kh3-2+7',
    {
      valid: true,
      quantities: [
        { faces: 6, count: 5 },
        { faces: 20, count: 1 },
      ],
      modifier: 5,
      modeAllowed: false,
    },
  ],
  ['-1d6-1', { valid: true, quantities: [], modifier: -1, modeAllowed: false }],
  ['2d6+', invalid],
  ['101d6', invalid],
])('%j', (text, summary) => {
  expect(summarize(text)).toEqual(summary);
});
