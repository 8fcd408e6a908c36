import { describe, expect, it } from 'vitest';
import { copyText, offeredDamage, longestTotalLength, resultDieState, resultTitle, spokenText } from './resultTexts';
import type { DieFaces, Sign } from '../notation';
import type { RollResult } from '../roll';

type Die = [faces: number, value: number, sign?: number, kept?: boolean];

function result(
  name: string,
  expression: string,
  display: string,
  dice: Die[],
  modifier: number,
  options: Partial<Pick<RollResult, 'mode' | 'keptNaturalTwenty'>> & { damage?: string; critical?: string } = {},
): RollResult {
  const shown = dice.map(([faces, value, sign = 1, kept = true]) => ({
    faces: faces as DieFaces,
    value,
    sign: sign as Sign,
    kept,
  }));
  const total = modifier + shown.reduce((sum, die) => sum + (die.kept ? die.sign * die.value : 0), 0);
  const action: RollResult['action'] = { name, expression, mode: options.mode ?? 'normal' };
  if (options.damage !== undefined) action.damage = options.damage;
  if (options.critical !== undefined) action.critical = options.critical;
  return {
    action,
    display,
    mode: options.mode ?? 'normal',
    dice: shown,
    modifier,
    total,
    keptNaturalTwenty: options.keptNaturalTwenty ?? false,
    keptNaturalOne: false,
  };
}

const twelve: Die[] = [3, 1, 4, 1, 5, 6, 2, 6, 5, 3, 5, 1].map((value) => [6, value]);

describe('copy and spoken texts', () => {
  it.each<[string, RollResult, string, string]>([
    [
      'a named favourite',
      result('Longsword', '1d20+5', '1d20 + 5', [[20, 12]], 5),
      'Longsword (1d20+5): 17  [12] + 5',
      'Longsword: 17. 12. Modifier plus 5.',
    ],
    [
      'unnamed with advantage',
      result(
        '',
        '1d20+5',
        '1d20 + 5',
        [
          [20, 17],
          [20, 9, 1, false],
        ],
        5,
        { mode: 'advantage' },
      ),
      '1d20+5 (Advantage): 22  [17, 9 dropped] + 5',
      '1d20 + 5, Advantage: 22. 17, 9 dropped. Modifier plus 5.',
    ],
    [
      'named with disadvantage',
      result(
        'Stealth',
        '1d20+7',
        '1d20 + 7',
        [
          [20, 4],
          [20, 15, 1, false],
        ],
        7,
        { mode: 'disadvantage' },
      ),
      'Stealth (1d20+7, Disadvantage): 11  [4, 15 dropped] + 7',
      'Stealth, Disadvantage: 11. 4, 15 dropped. Modifier plus 7.',
    ],
    [
      'a subtracted die',
      result(
        '',
        '2d6-1d4',
        '2d6 - 1d4',
        [
          [6, 3],
          [6, 5],
          [4, 2, -1],
        ],
        0,
      ),
      '2d6-1d4: 6  [3, 5, -2]',
      '2d6 - 1d4: 6. 3, 5, 2 subtracted.',
    ],
    ['a negative total', result('', '-1d6', '-1d6', [[6, 4, -1]], 0), '-1d6: -4  [-4]', '-1d6: minus 4. 4 subtracted.'],
    ['a lone number', result('', '5', '5', [], 5), '5: 5', '5: 5.'],
    [
      'twelve dice',
      result('', '12d6', '12d6', twelve, 0),
      '12d6: 42  [3, 1, 4, 1, 5, 6, 2, 6, 5, 3, 5, 1]',
      '12d6: 42. 12 dice.',
    ],
    [
      'ten dice are listed',
      result('', '10d6', '10d6', twelve.slice(0, 10), 0),
      '10d6: 36  [3, 1, 4, 1, 5, 6, 2, 6, 5, 3]',
      '10d6: 36. 3, 1, 4, 1, 5, 6, 2, 6, 5, 3.',
    ],
    [
      'a negative modifier',
      result('', '1d8-2', '1d8 - 2', [[8, 7]], -2),
      '1d8-2: 5  [7] - 2',
      '1d8 - 2: 5. 7. Modifier minus 2.',
    ],
    [
      'a dropped subtracted die',
      result(
        '',
        '-2d6kh1',
        '-2d6kh1',
        [
          [6, 2, -1, false],
          [6, 5, -1],
        ],
        0,
      ),
      '-2d6kh1: -5  [-2 dropped, -5]',
      '-2d6kh1: minus 5. 2 dropped, 5 subtracted.',
    ],
  ])('%s', (_, shown, copy, spoken) => {
    expect(copyText(shown)).toBe(copy);
    expect(spokenText(shown)).toBe(spoken);
  });

  it('copies a favourite named like its compact expression as unnamed', () => {
    expect(copyText(result('1d20+5', '1d20 + 5', '1d20 + 5', [[20, 3]], 5))).toBe('1d20+5: 8  [3] + 5');
    expect(copyText(result('1d20 + 5', '1d20+5', '1d20 + 5', [[20, 3]], 5))).toBe('1d20+5: 8  [3] + 5');
  });

  it('trims the name for the copy only', () => {
    const shown = result('  Axe ', '1d12', '1d12', [[12, 9]], 0);
    expect(copyText(shown)).toBe('Axe (1d12): 9  [9]');
    expect(resultTitle(shown)).toBe('  Axe ');
    expect(spokenText(shown)).toBe('  Axe : 9. 9.');
  });
});

describe('result parts', () => {
  it('names die states', () => {
    expect(resultDieState({ faces: 6, value: 1, sign: 1, kept: true })).toBe('kept');
    expect(resultDieState({ faces: 6, value: 1, sign: -1, kept: true })).toBe('subtracted');
    expect(resultDieState({ faces: 6, value: 1, sign: -1, kept: false })).toBe('dropped');
    expect(resultDieState({ faces: 6, value: 1, sign: 1, kept: false })).toBe('dropped');
  });

  it('offers critical damage only on a kept natural twenty with a critical expression', () => {
    const both = { damage: '1d8+3', critical: '2d8+3' };
    expect(offeredDamage(result('L', '1d20', '1d20', [[20, 20]], 0, { ...both, keptNaturalTwenty: true }), false)).toBe(
      'critical',
    );
    expect(
      offeredDamage(result('L', '1d20', '1d20', [[20, 20]], 0, { damage: '1d8', keptNaturalTwenty: true }), false),
    ).toBe('normal');
    expect(offeredDamage(result('L', '1d20', '1d20', [[20, 3]], 0, both), false)).toBe('normal');
    expect(offeredDamage(result('L', '1d20', '1d20', [[20, 3]], 0, both), true)).toBeNull();
    expect(offeredDamage(result('L', '1d8+3', '1d8 + 3', [[8, 3]], 3), false)).toBeNull();
    expect(offeredDamage(null, false)).toBeNull();
  });

  it('measures the longest total the kept dice allow', () => {
    expect(longestTotalLength(result('', '1d20+5', '1d20 + 5', [[20, 1]], 5))).toBe(2); // 25 and 6
    expect(longestTotalLength(result('', '-1d6', '-1d6', [[6, 3, -1]], 0))).toBe(2); // −1 and −6
    expect(
      longestTotalLength(
        result(
          '',
          '100d100',
          '100d100',
          Array.from({ length: 100 }, (): Die => [100, 50]),
          0,
        ),
      ),
    ).toBe(5);
    expect(longestTotalLength(result('', '5', '5', [], 100000000))).toBe(9);
    // A dropped die counts for nothing either way.
    expect(
      longestTotalLength(
        result(
          '',
          '2d100kh1',
          '2d100kh1',
          [
            [100, 9],
            [100, 4, 1, false],
          ],
          0,
        ),
      ),
    ).toBe(3);
  });
});
