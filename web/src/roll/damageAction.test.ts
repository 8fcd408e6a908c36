import { describe, expect, it } from 'vitest';
import { damageAction, damageKind } from './index';
import type { RollAction, RollResult } from './index';

const longsword: RollAction = {
  name: 'Longsword',
  expression: '1d20+5',
  mode: 'normal',
  damage: '1d8+3',
  critical: '2d8+3',
};

describe('damage', () => {
  const result = (natural20: boolean, action: RollAction): RollResult => ({
    action,
    display: '1d20 + 5',
    mode: 'normal',
    dice: [],
    modifier: 5,
    total: 25,
    keptNaturalTwenty: natural20,
    keptNaturalOne: false,
  });
  const { critical: _, ...noCritical } = longsword;

  it.each([
    [true, longsword, 'critical'],
    [true, noCritical, 'normal'],
    [false, longsword, 'normal'],
  ] as const)('natural twenty %s with %j is %s damage', (natural20, action, kind) => {
    expect(damageKind(result(natural20, action))).toBe(kind);
  });

  it.each([
    ['normal', longsword, { name: 'Longsword damage', expression: '1d8+3', mode: 'normal' }],
    ['critical', longsword, { name: 'Longsword critical damage', expression: '2d8+3', mode: 'normal' }],
    ['critical', noCritical, null],
    ['normal', { name: 'Stealth', expression: '1d20+7', mode: 'normal' }, null],
  ] as const)('%s damage of %j is %j', (kind, action, damage) => {
    expect(damageAction(result(false, action), kind)).toEqual(damage);
  });
});
