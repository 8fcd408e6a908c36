import { describe, expect, it } from 'vitest';
import { contrastRatio, DARK_INK, LIGHT_INK, mix, parseHex, readableInk, relativeLuminance } from './color';

describe('mix', () => {
  it.each([
    ['#000000', '#ffffff', 0.5, '#808080'], // 127.5 rounds up
    ['#ffffff', '#000000', 0.5, '#808080'], // 127.5 again, from above
    ['#d67a3e', '#ffffff', 0, '#d67a3e'],
    ['#d67a3e', '#000000', 1, '#000000'],
    ['#D67A3E', '#FFFFFF', 0.66, '#f1d2bd'], // upper-case input, lower-case output
    ['#402f26', '#ffffff', 0.1, '#53443c'],
    ['#402f26', '#000000', 0.2, '#33261e'],
    // 31.5, 59.5, 115.5 exactly; in floating point each product falls just short of the half.
    ['#000000', '#2d55a5', 0.7, '#203c74'],
  ])('%s toward %s by %s is %s', (a, b, t, expected) => {
    expect(mix(a, b, t)).toBe(expected);
  });

  it('refuses a text that is not #rrggbb', () => {
    expect(() => mix('#fff', '#000000', 0.5)).toThrow('#rrggbb');
    expect(() => parseHex('copper')).toThrow();
  });
});

describe('luminance and contrast', () => {
  it('follows WCAG 2.0 at the ends and at the linear knee', () => {
    expect(relativeLuminance('#000000')).toBe(0);
    expect(relativeLuminance('#ffffff')).toBeCloseTo(1, 12);
    // 10/255 = 0.0392 is below the knee: the linear branch.
    expect(relativeLuminance('#0a0a0a')).toBeCloseTo(10 / 255 / 12.92, 12);
    expect(contrastRatio('#000000', '#ffffff')).toBeCloseTo(21, 10);
    expect(contrastRatio('#ffffff', '#000000')).toBeCloseTo(21, 10);
    expect(contrastRatio('#777777', '#777777')).toBe(1);
  });

  it('gives onyx dice a luminance just under the dark threshold', () => {
    const onyx = relativeLuminance('#4a4d57');
    expect(onyx).toBeGreaterThan(0.07);
    expect(onyx).toBeLessThan(0.1);
  });
});

describe('readableInk', () => {
  it.each([
    ['#ffffff', DARK_INK],
    ['#000000', LIGHT_INK],
    ['#f1d2bd', DARK_INK], // copper's lit tone
    ['#4a4d57', LIGHT_INK], // onyx
    ['#f4af7e', DARK_INK], // the accent
  ])('on %s writes %s', (color, ink) => {
    expect(readableInk(color)).toBe(ink);
  });
});
