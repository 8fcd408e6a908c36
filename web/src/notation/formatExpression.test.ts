import { describe, expect, it } from 'vitest';
import { formatCompact, formatDisplay, parseExpression } from './index';
import type { NotationTerm } from './index';
import { sharedCases } from './sharedCases';

function terms(text: string): NotationTerm[] {
  const parsed = parseExpression(text);
  if (!parsed.ok) throw new Error(`${text}: ${parsed.code}`);
  return parsed.terms;
}

describe('formatCompact and formatDisplay', () => {
  it.each([
    ['2d6+d4-2', '2d6+1d4-2', '2d6 + 1d4 - 2'],
    ['-1D4 + 03', '-1d4+3', '-1d4 + 3'],
    ['+5', '5', '5'],
    ['4d6 KH3', '4d6kh3', '4d6kh3'],
    ['-0', '0', '0'],
    ['-2d6dl1-1d4-007+0', '-2d6dl1-1d4-7+0', '-2d6dl1 - 1d4 - 7 + 0'],
    ['100000000-100000000', '100000000-100000000', '100000000 - 100000000'],
  ])('%s prints as %s and %s', (text, compact, display) => {
    expect(formatCompact(terms(text))).toBe(compact);
    expect(formatDisplay(terms(text))).toBe(display);
  });

  it('prints nothing for no terms', () => {
    expect(formatCompact([])).toBe('');
    expect(formatDisplay([])).toBe('');
  });

  it('gives the compact form when the spaces are taken out of the display form', () => {
    for (const item of sharedCases) {
      const parsed = parseExpression(item.input);
      if (parsed.ok) expect(formatDisplay(parsed.terms).replaceAll(' ', '')).toBe(formatCompact(parsed.terms));
    }
  });
});
