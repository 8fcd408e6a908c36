import { describe, expect, it } from 'vitest';
import { stepDieText, stepModifierText } from './index';
import type { DieFaces, EditResult } from './index';

const ok = (text: string): EditResult => ({ ok: true, text });
const failed = (message: string): EditResult => ({ ok: false, message });

describe('stepDieText', () => {
  it.each<[string, DieFaces, 1 | -1, EditResult]>([
    ['', 20, 1, ok('1d20')],
    ['   ', 20, 1, ok('1d20')],
    ['5', 6, 1, ok('1d6+5')],
    ['1d20 + 5', 6, 1, ok('1d20+1d6+5')],
    ['2+1d20+3', 6, 1, ok('2+1d20+1d6+3')],
    ['4d6kh3', 6, 1, ok('4d6kh3+1d6')],
    ['-1d6', 6, 1, ok('-1d6+1d6')],
    ['1d4+02D6+1d6', 6, 1, ok('1d4+3d6+1d6')],
    ['99d6', 6, 1, ok('100d6')],
    ['-1d6', 6, -1, ok('-1d6')],
    ['4d6kh3 ', 6, -1, ok('4d6kh3 ')],
    ['1D20 +  5', 6, -1, ok('1D20 +  5')],
    ['', 6, -1, ok('')],
    ['2d6', 6, -1, ok('1d6')],
    ['1d6+2', 6, -1, ok('2')],
    ['1d6', 6, -1, ok('')],
    ['1d6+2d6', 6, -1, ok('2d6')],
    ['100d4', 6, 1, failed('Roll up to 100 dice at once.')],
    ['1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1', 6, 1, failed('Use 20 terms or fewer.')],
    ['2d6+', 6, 1, failed('Use dice and whole numbers, for example 4d6dl1+2.')],
    ['2d6+', 6, -1, failed('Use dice and whole numbers, for example 4d6dl1+2.')],
  ])('%j, d%i, %i: %j', (text, faces, delta, result) => {
    expect(stepDieText(text, faces, delta)).toEqual(result);
  });

  it('fails when the reprinted text would be too long', () => {
    const fifteen = Array(15).fill('1d20kh1').join('+');
    expect(fifteen).toHaveLength(119);
    expect(stepDieText(fifteen, 6, 1)).toEqual(failed('Use 120 characters or fewer.'));
    expect(stepDieText(fifteen.slice(8), 6, 1)).toEqual(ok(`${fifteen.slice(8)}+1d6`));
    const nines = `9d6+${'1d20kh1+'.repeat(13)}1d4+10000000`;
    expect(nines).toHaveLength(120);
    expect(stepDieText(nines, 6, 1)).toEqual(failed('Use 120 characters or fewer.'));
    expect(stepDieText(nines, 6, -1)).toEqual(ok(nines.replace('9d6', '8d6')));
  });
});

describe('stepModifierText', () => {
  it.each<[string, number, EditResult]>([
    ['1d20+2+1d4-1', 1, ok('1d20+1d4+2')],
    ['1d6+2', -2, ok('1d6')],
    ['1d6', -3, ok('1d6-3')],
    ['', 1, ok('1')],
    ['5', -5, ok('')],
    ['-1d6 + 4d6dl1', 1, ok('-1d6+4d6dl1+1')],
    ['99999999+1d20', 1, ok('1d20+100000000')],
    ['100000000+1d20', 1, failed('Use a smaller modifier.')],
    ['1d7', 1, failed('Use d2, d3, d4, d6, d8, d10, d12, d20 or d100.')],
  ])('%j, %i: %j', (text, delta, result) => {
    expect(stepModifierText(text, delta)).toEqual(result);
  });
});
