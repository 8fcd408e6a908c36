import { describe, expect, it } from 'vitest';
import { DARK_INK, LIGHT_INK } from '../color/color';
import { dieTones } from './dieTones';

describe('dieTones', () => {
  it('draws copper with the light column and dark digits', () => {
    const tones = dieTones('#d67a3e');
    expect(tones.gradients.lit).toEqual(['#f1d2bd', '#e4a780']);
    expect(tones.gradients.shade).toEqual(['#c57039', '#6f3f20']);
    expect(tones.stroke).toBe('#4d2c16');
    expect(tones.glint).toBe('#faeee6');
    expect(tones.ink).toBe(DARK_INK);
  });

  it('draws onyx (luminance about 0.075) with the dark column and light digits', () => {
    const tones = dieTones('#4a4d57');
    expect(tones.gradients.lit).toEqual(['#63666f', '#3e4149']);
    // The other tones are the same formulas for dark and light dice.
    expect(tones.gradients.middle).toEqual(['#989a9f', '#43454e']);
    expect(tones.stroke).toBe('#808289');
    expect(tones.ink).toBe(LIGHT_INK);
  });

  it('falls back to copper for a colour that is not #rrggbb', () => {
    expect(dieTones('gold')).toEqual(dieTones('#d67a3e'));
  });
});
