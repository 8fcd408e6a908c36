// The forms of a take_pending_roll reply that the interface accepts.
import { isRecord } from '../stores/readers';

export type PendingRequest =
  | { kind: 'favorite'; id: string; source: 'shortcut' | 'link' }
  | { kind: 'roll'; expression: string }
  | { kind: 'not_understood' };

/** The request in `reply`, or null for null and for every other form (extra keys are ignored). */
export function readPendingRoll(reply: unknown): PendingRequest | null {
  if (!isRecord(reply)) return null;
  const { kind } = reply;
  if (kind === 'favorite') {
    const { id, source } = reply;
    if (typeof id === 'string' && (source === 'shortcut' || source === 'link')) {
      return { kind, id, source };
    }
    return null;
  }
  if (kind === 'roll') {
    const { expression } = reply;
    return typeof expression === 'string' ? { kind, expression } : null;
  }
  if (kind === 'not_understood') return { kind };
  return null;
}
