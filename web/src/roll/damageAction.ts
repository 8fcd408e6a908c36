// The follow-up damage roll of the last result.
import type { DamageKind, RollAction, RollResult } from './rollTypes';

/** Critical when the result kept a natural twenty and its action has a critical expression. */
export function damageKind(result: RollResult): DamageKind {
  return result.keptNaturalTwenty && result.action.critical !== undefined ? 'critical' : 'normal';
}

/** The damage roll of a result, or null when there is nothing to roll. It has no follow-up. */
export function damageAction(last: RollResult | null, kind: DamageKind): RollAction | null {
  if (last === null) return null;
  const expression = kind === 'critical' ? last.action.critical : last.action.damage;
  if (expression === undefined) return null;
  return {
    name: `${last.action.name} ${kind === 'critical' ? 'critical damage' : 'damage'}`,
    expression,
    mode: 'normal',
  };
}
