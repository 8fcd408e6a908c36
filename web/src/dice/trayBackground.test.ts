import { describe, expect, it } from 'vitest';
import { trayBackground } from './trayBackground';

describe('trayBackground', () => {
  it.each<[string, string | null]>([
    ['#402f26', null],
    [
      '#1f4a33',
      'repeating-linear-gradient(35deg, #d9b48d07 0 1px, transparent 1px 4px), radial-gradient(ellipse at 46% 40%, #355c47, #193b29 76%)',
    ],
  ])('of %s', (color, background) => {
    expect(trayBackground(color)).toBe(background);
  });
});
