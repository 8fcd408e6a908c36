import { describe, expect, it, vi } from 'vitest';
import { bufferedGenerator, createDieSource, cryptoGenerator, evaluateRoll } from './index';

/** A generator that answers the given values in order and fails when it runs out. */
function scripted(values: number[]): () => number {
  return () => {
    const value = values.shift();
    if (value === undefined) throw new Error('generator exhausted');
    return value;
  };
}

describe('face', () => {
  it.each([
    [2, 2 ** 32],
    [4, 2 ** 32],
    [8, 2 ** 32],
    [3, 4_294_967_295],
    [6, 4_294_967_292],
    [12, 4_294_967_292],
    [10, 4_294_967_290],
    [20, 4_294_967_280],
    [100, 4_294_967_200],
  ])('d%i redraws values from %i up', (sides, bound) => {
    // At and above the bound the draw is repeated; bound - 1 is the largest value that counts.
    const redrawn = bound < 2 ** 32 ? [bound, 2 ** 32 - 1] : [];
    const next = vi.fn(scripted([...redrawn, bound - 1, 0]));
    const source = createDieSource(next);
    expect(source.face(sides)).toBe(sides);
    expect(next).toHaveBeenCalledTimes(redrawn.length + 1);
    expect(source.face(sides)).toBe(1);
  });

  it('redraws against the bound of each die size when sizes alternate', () => {
    // 4_294_967_292 is at the d6 bound but below the d3 one.
    const source = createDieSource(scripted([4_294_967_292, 5, 4_294_967_292, 4_294_967_292, 0]));
    expect([source.face(6), source.face(3), source.face(6)]).toEqual([6, 1, 1]);
  });

  it('refuses a bad size even after a good one', () => {
    const source = createDieSource(scripted([0]));
    expect(source.face(6)).toBe(1);
    expect(() => source.face(0)).toThrow('A die needs a whole number of sides, got 0');
  });

  it.each([0, -1, 2.5, Number.NaN, Number.POSITIVE_INFINITY])('refuses %s sides', (sides) => {
    const source = createDieSource(scripted([]));
    expect(() => source.face(sides)).toThrow(`A die needs a whole number of sides, got ${sides}`);
  });

  it('refuses more sides than 32-bit values can draw fairly, instead of drawing forever', () => {
    const source = createDieSource(scripted([4_294_967_295]));
    expect(source.face(2 ** 32)).toBe(2 ** 32);
    expect(() => source.face(2 ** 32 + 1)).toThrow('A die can have at most 4294967296 sides, got 4294967297');
  });
});

describe('the buffered generator', () => {
  it('asks the platform once for a hundred dice', () => {
    const fill = vi.fn((values: Uint32Array) => {
      values.fill(7);
    });
    const source = createDieSource(bufferedGenerator(fill));
    const rolled = evaluateRoll({ name: '', expression: '100d6', mode: 'normal' }, source);
    expect(rolled.ok && rolled.result.dice.every((die) => die.value === 2)).toBe(true);
    expect(fill).toHaveBeenCalledTimes(1);
  });

  it('hands out each value once and refills when empty', () => {
    let round = 0;
    const next = bufferedGenerator((values) => {
      values.forEach((_, i) => (values[i] = round * 10 + i));
      round++;
    }, 3);
    expect(Array.from({ length: 7 }, next)).toEqual([0, 1, 2, 10, 11, 12, 20]);
  });
});

// Chi-square over a large sample of the real generator. Each bound is the 1 - 1e-7 quantile
// of its distribution (5, 19 and 99 degrees of freedom, rounded up), so a fair generator fails
// this test less than once in three million runs.
describe('fairness of the cryptographic source', () => {
  const source = createDieSource(cryptoGenerator());
  it.each([
    [6, 60_000, 41],
    [20, 200_000, 70],
    [100, 500_000, 191],
  ])('d%i over %i draws stays below chi-square %i', (sides, draws, bound) => {
    const counts = new Array<number>(sides + 1).fill(0);
    for (let i = 0; i < draws; i++) {
      const face = source.face(sides);
      counts[face] = (counts[face] ?? 0) + 1;
    }
    expect(counts[0]).toBe(0);
    expect(counts.length).toBe(sides + 1);
    const expected = draws / sides;
    const chiSquare = counts.slice(1).reduce((sum, count) => sum + (count - expected) ** 2 / expected, 0);
    expect(chiSquare).toBeLessThan(bound);
  });
});
