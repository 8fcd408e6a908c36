import { describe, expect, it } from 'vitest';
import { trayBackground } from './trayBackground';

const TEXTURE = 'repeating-linear-gradient(35deg, #d9b48d07 0 1px, transparent 1px 4px)';

describe('trayBackground', () => {
  it('leaves the dark felt to the style sheet, in either case', () => {
    expect(trayBackground('#402f26')).toBeNull();
    expect(trayBackground('#402F26')).toBeNull();
  });

  it.each([
    ['#1f4a33', 'radial-gradient(ellipse at 46% 40%, #355c47, #193b29 76%)'],
    ['#141414', 'radial-gradient(ellipse at 46% 40%, #2c2c2c, #101010 76%)'],
    ['#FFFFFF', 'radial-gradient(ellipse at 46% 40%, #ffffff, #cccccc 76%)'],
    ['#000000', 'radial-gradient(ellipse at 46% 40%, #1a1a1a, #000000 76%)'],
  ])('weaves %s over its own light and shade', (color, gradient) => {
    expect(trayBackground(color)).toBe(`${TEXTURE}, ${gradient}`);
  });
});
