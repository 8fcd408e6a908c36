// Readers for the shapes of backend replies; a reply of another shape reads as absent.

import type { RollMode } from '../roll';

export type { RollMode };
export { boolOr, isRecord, isTextList } from '../ipc/shapes';

export function isRollMode(value: unknown): value is RollMode {
  return value === 'normal' || value === 'advantage' || value === 'disadvantage';
}
