import { describe, expect, it } from 'vitest';
import { evaluateRoll } from './index';
import type { RollAction, RollMode } from './index';
import { facesSource } from './testSources';

const action = (expression: string, mode: RollMode = 'normal'): RollAction => ({ name: '', expression, mode });

function roll(expression: string, faces: number[], mode: RollMode = 'normal') {
  const evaluated = evaluateRoll(action(expression, mode), facesSource(faces));
  if (!evaluated.ok) throw new Error(`${expression}: ${evaluated.code}`);
  return evaluated.result;
}

describe('evaluateRoll keeps', () => {
  it.each<[string, RollMode, number[], boolean[]]>([
    ['4d6kh3', 'normal', [5, 2, 5, 1], [true, true, true, false]],
    ['4d6dl1', 'normal', [3, 1, 1, 6], [true, false, true, true]],
    ['3d6kh1', 'normal', [4, 6, 6], [false, true, false]],
    ['3d6kl2', 'normal', [2, 5, 2], [true, false, true]],
    ['4d6kl2', 'normal', [3, 3, 3, 1], [true, false, false, true]],
    ['4d6dh2', 'normal', [6, 2, 6, 6], [false, true, false, true]],
    ['3d6kh3', 'normal', [1, 2, 3], [true, true, true]],
    ['2d6', 'normal', [1, 6], [true, true]],
    ['1d20', 'advantage', [12, 12], [true, false]],
    ['1d20', 'advantage', [3, 17], [false, true]],
    ['1d20', 'disadvantage', [7, 3], [false, true]],
    ['1d20', 'disadvantage', [9, 9], [true, false]],
    ['1d20', 'disadvantage', [2, 19], [true, false]],
  ])('%s %s of %j: %j', (expression, mode, faces, kept) => {
    expect(roll(expression, faces, mode).dice.map((die) => die.kept)).toEqual(kept);
  });
});

describe('evaluateRoll', () => {
  it('records every die in draw order with its term sign, the modifier and the total', () => {
    const result = roll('2d6 - 1d4kh1 + 3 - 2d8dl1 - 10', [6, 2, 4, 5, 7]);
    expect(result).toEqual({
      action: action('2d6 - 1d4kh1 + 3 - 2d8dl1 - 10'),
      display: '2d6 - 1d4kh1 + 3 - 2d8dl1 - 10',
      mode: 'normal',
      dice: [
        { faces: 6, value: 6, sign: 1, kept: true },
        { faces: 6, value: 2, sign: 1, kept: true },
        { faces: 4, value: 4, sign: -1, kept: true },
        { faces: 8, value: 5, sign: -1, kept: false },
        { faces: 8, value: 7, sign: -1, kept: true },
      ],
      modifier: -7,
      total: 6 + 2 - 4 - 7 - 7,
      keptNaturalTwenty: false,
      keptNaturalOne: false,
    });
  });

  it('keeps the action as given and shows the normalised display form', () => {
    const given: RollAction = { name: 'Longsword', expression: ' 1D20 − 03 ', mode: 'advantage', damage: '1d8+3' };
    const evaluated = evaluateRoll(given, facesSource([4, 11]));
    expect(evaluated.ok && evaluated.result.action).toBe(given);
    expect(evaluated.ok && [evaluated.result.display, evaluated.result.total, evaluated.result.dice.length]).toEqual([
      '1d20 - 3',
      8,
      2,
    ]);
  });

  it.each<[string, RollMode, number[], number]>([
    ['1d20+5', 'advantage', [8, 14], 19],
    ['1d20+5', 'disadvantage', [8, 14], 13],
    ['5', 'normal', [], 5],
    ['0', 'normal', [], 0],
    ['-1d6', 'normal', [4], -4],
    ['4d6dh1', 'normal', [6, 1, 2, 3], 6],
    ['-2d6kh1+1', 'normal', [3, 5], -4],
  ])('%s %s of %j totals %i', (expression, mode, faces, total) => {
    expect(roll(expression, faces, mode).total).toBe(total);
  });

  it.each<[string, RollMode, number[], boolean, boolean]>([
    ['1d20', 'normal', [20], true, false],
    ['1d20+3', 'normal', [1], false, true],
    ['d20-2+1', 'normal', [20], true, false],
    ['1d20', 'normal', [19], false, false],
    ['2d20kh1', 'normal', [20, 3], false, false],
    ['2d20', 'normal', [1, 1], false, false],
    ['1d20+1d4', 'normal', [20, 1], false, false],
    ['1d20kh1', 'normal', [20], false, false],
    ['1d20', 'advantage', [20, 4], true, false],
    ['1d20', 'advantage', [4, 20], true, false],
    ['1d20', 'advantage', [1, 7], false, false],
    ['1d20', 'advantage', [1, 1], false, true],
    ['1d20', 'disadvantage', [1, 7], false, true],
    ['1d20', 'disadvantage', [20, 7], false, false],
    ['1d20', 'disadvantage', [20, 20], true, false],
  ])('%s %s of %j: natural twenty %s, natural one %s', (expression, mode, faces, twenty, one) => {
    const result = roll(expression, faces, mode);
    expect([result.keptNaturalTwenty, result.keptNaturalOne]).toEqual([twenty, one]);
  });

  it.each<[string, RollMode, string, string]>([
    ['2d20', 'advantage', 'mode_not_allowed', 'Advantage and disadvantage apply to one d20.'],
    ['1d20kh1', 'disadvantage', 'mode_not_allowed', 'Advantage and disadvantage apply to one d20.'],
    ['-1d20', 'advantage', 'mode_not_allowed', 'Advantage and disadvantage apply to one d20.'],
    ['1d20+1d4', 'disadvantage', 'mode_not_allowed', 'Advantage and disadvantage apply to one d20.'],
    ['5', 'advantage', 'mode_not_allowed', 'Advantage and disadvantage apply to one d20.'],
    ['2d20x', 'advantage', 'syntax', 'Use dice and whole numbers, for example 4d6dl1+2.'],
    ['', 'disadvantage', 'empty', 'Enter a dice expression, for example 2d6+3.'],
    ['1d7', 'normal', 'unsupported_die', 'Use d2, d3, d4, d6, d8, d10, d12, d20 or d100.'],
  ])('%j in %s fails with %s before any die is drawn', (expression, mode, code, message) => {
    expect(evaluateRoll(action(expression, mode), facesSource([]))).toEqual({ ok: false, code, message });
  });
});
