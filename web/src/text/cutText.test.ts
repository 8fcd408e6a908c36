import { describe, expect, it } from 'vitest';
import { cutToUnits } from './cutText';

describe('cutToUnits', () => {
  it.each([
    ['short stays whole', 'Stealth', 36, 'Stealth'],
    ['exactly the limit', 'a'.repeat(36), 36, 'a'.repeat(36)],
    ['longer is cut', 'a'.repeat(40), 36, 'a'.repeat(36)],
    ['a pair across the limit is dropped whole', `${'a'.repeat(35)}🎲b`, 36, 'a'.repeat(35)],
    ['a pair ending at the limit is kept', `${'a'.repeat(34)}🎲b`, 36, `${'a'.repeat(34)}🎲`],
    ['nothing left', '🎲', 1, ''],
  ])('%s', (_, text, units, cut) => {
    const result = cutToUnits(text, units);
    expect(result).toBe(cut);
    // A lone surrogate cannot be encoded.
    expect(() => encodeURIComponent(result)).not.toThrow();
  });
});
