// The only way the interface rolls. Everything else a roll causes follows from the change of
// the session's rollCount, which its watchers see synchronously while rollsInProgress is still
// raised.
import { damageAction, defaultDieSource, evaluateRoll } from '../roll';
import type { DamageKind, DieSource, RollAction, RollOutcome } from '../roll';
import { useSessionStore } from '../stores/session';

// Asynchronous only in that the caller resumes after the result is stored and the count lowered.
export async function performRoll(action: RollAction, source: DieSource = defaultDieSource()): Promise<RollOutcome> {
  const session = useSessionStore();
  session.beginRoll();
  try {
    const evaluation = evaluateRoll(action, source);
    if (!evaluation.ok) return { kind: 'invalid', failure: evaluation };
    session.storeRoll(evaluation.result);
    return { kind: 'rolled', result: evaluation.result };
  } finally {
    session.endRoll();
  }
}

/** Rolls the last result's damage; null (nothing done) without it or while a roll runs. */
export async function performDamageRoll(kind: DamageKind, source?: DieSource): Promise<RollOutcome | null> {
  const session = useSessionStore();
  if (session.rollsInProgress > 0) return null;
  const action = damageAction(session.last, kind);
  if (action === null) return null;
  return performRoll(action, source);
}
