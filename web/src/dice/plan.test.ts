import { describe, expect, it } from 'vitest';
import { evaluateRoll, type RollResult } from '../roll';
import { facesSource } from '../roll/testSources';
import { buildPlan, forcedFace, PIECE_LIMIT, type DicePiece } from './plan';
import { throwSeed } from './throwSeed';

function rolled(expression: string, faces: number[]): RollResult {
  const outcome = evaluateRoll({ name: '', expression, mode: 'normal' }, facesSource(faces));
  if (!outcome.ok) throw new Error(outcome.message);
  return outcome.result;
}

const ones = (count: number) => Array.from({ length: count }, () => 1);

describe('buildPlan', () => {
  it.each<[string, number[], number, number]>([
    ['25d6', ones(25), 20, 5],
    ['10d100', ones(10), 20, 0],
    ['11d100', ones(11), 20, 1],
    ['19d6+1d100', ones(20), 19, 1],
    ['3d6', ones(3), 3, 0],
  ])('%s throws %i pieces with %i more', (expression, faces, pieces, more) => {
    const plan = buildPlan(rolled(expression, faces), PIECE_LIMIT, 1);
    expect([plan.pieces.length, plan.more]).toEqual([pieces, more]);
  });

  it('does not squeeze a later, smaller die in after one that did not fit', () => {
    const plan = buildPlan(rolled('19d6+1d100+1d4', ones(21)), PIECE_LIMIT, 1);
    expect(plan.pieces.map((p) => p.faces)).toEqual(Array.from({ length: 19 }, () => 6));
    expect(plan.more).toBe(2);
  });

  it.each<[string, number[], boolean[]]>([
    ['4d6dl1', [3, 1, 1, 6], [false, true, false, false]],
    ['2d6-1d4', [3, 5, 2], [false, false, true]],
    ['2d100dl1', [42, 7], [false, false, true, true]],
  ])('%s dims the dice that do not count', (expression, faces, dimmed) => {
    expect(buildPlan(rolled(expression, faces), PIECE_LIMIT, 1).pieces.map((p) => p.dimmed)).toEqual(dimmed);
  });

  it.each<[number, [number, number], [number, number]]>([
    [100, [0, 0], [100, 10]],
    [37, [30, 7], [30, 7]],
    [5, [0, 5], [100, 5]],
    [10, [10, 0], [10, 10]],
    [1, [0, 1], [100, 1]],
    [99, [90, 9], [90, 9]],
  ])('a d100 showing %i is thrown as tens %j and units, landing on %j', (value, values, faces) => {
    const { pieces } = buildPlan(rolled('1d100', [value]), PIECE_LIMIT, 1);
    expect(pieces).toEqual<DicePiece[]>([
      { faces: 100, value: values[0], dimmed: false, part: 'tens' },
      { faces: 10, value: values[1], dimmed: false, part: 'units' },
    ]);
    expect(pieces.map(forcedFace)).toEqual(faces);
  });

  it('shows every other die as it was drawn', () => {
    const plan = buildPlan(rolled('1d2+1d3+1d4+1d6+1d8+1d10+1d12+1d20', [2, 3, 1, 6, 8, 10, 7, 20]), PIECE_LIMIT, 7);
    expect(plan.pieces.map((p) => [p.faces, forcedFace(p)])).toEqual([
      [2, 2],
      [3, 3],
      [4, 1],
      [6, 6],
      [8, 8],
      [10, 10],
      [12, 7],
      [20, 20],
    ]);
    expect(plan.seed).toBe(throwSeed(7));
  });
});

describe('throwSeed', () => {
  // FNV-1a written out with exact integers, byte by byte.
  function reference(text: string): number {
    let hash = 2166136261n;
    for (const byte of new TextEncoder().encode(text)) {
      hash = ((hash ^ BigInt(byte)) * 16777619n) % 2n ** 32n;
    }
    return Number(hash);
  }

  it.each([1, 2, 9, 10, 42, 1234567, 4294967295])('of roll %i is FNV-1a of its decimal text', (roll) => {
    expect(throwSeed(roll)).toBe(reference(String(roll)));
  });

  it('of roll 1 is the hash of the text 1', () => {
    expect(throwSeed(1)).toBe(0x340ca71c);
  });
});
