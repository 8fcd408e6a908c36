import { createPinia, setActivePinia } from 'pinia';
import { beforeEach, describe, expect, it } from 'vitest';
import { watch } from 'vue';
import { useSessionStore } from '../stores/session';
import type { RollAction, RollOutcome, RollResult } from '../roll';
import { facesSource } from '../roll/testSources';
import { performDamageRoll, performRoll } from './performRoll';

const longsword: RollAction = {
  name: 'Longsword',
  expression: '1d20+5',
  mode: 'normal',
  damage: '1d8+3',
  critical: '2d8+3',
};

beforeEach(() => {
  setActivePinia(createPinia());
});

/** Every change of the roll fields, seen as the interface's synchronous reactions see it. */
function recordChanges(log: string[]) {
  const session = useSessionStore();
  const flush = 'sync' as const;
  watch(
    () => session.rollsInProgress,
    (n) => log.push(`rollsInProgress ${n}`),
    { flush },
  );
  watch(
    () => session.last,
    (last) => log.push(`last ${last?.total}`),
    { flush },
  );
  watch(
    () => session.rollCount,
    (n) => log.push(`rollCount ${n} with last ${session.last?.total}, rolling ${session.rolling}`),
    { flush },
  );
}

describe('performRoll', () => {
  it('raises rollsInProgress, stores the result, raises rollCount, and lowers rollsInProgress before the caller resumes', async () => {
    const log: string[] = [];
    recordChanges(log);
    const outcome = await performRoll(longsword, facesSource([12]));
    log.push('caller resumes');
    expect(log).toEqual([
      'rollsInProgress 1',
      'last 17',
      'rollCount 1 with last 17, rolling true',
      'rollsInProgress 0',
      'caller resumes',
    ]);
    const session = useSessionStore();
    expect(outcome).toEqual({ kind: 'rolled', result: session.last });
    expect(session.rolling).toBe(false);
  });

  it('answers invalid and leaves the last result and the count as they were', async () => {
    const session = useSessionStore();
    await performRoll(longsword, facesSource([3]));
    const before = session.last;
    const log: string[] = [];
    recordChanges(log);
    const outcome = await performRoll({ ...longsword, expression: '1d20x' }, facesSource([]));
    const notAllowed = await performRoll({ ...longsword, expression: '2d20', mode: 'advantage' }, facesSource([]));
    expect(outcome).toEqual({
      kind: 'invalid',
      failure: { ok: false, code: 'syntax', message: 'Use dice and whole numbers, for example 4d6dl1+2.' },
    });
    expect(notAllowed).toEqual({
      kind: 'invalid',
      failure: { ok: false, code: 'mode_not_allowed', message: 'Advantage and disadvantage apply to one d20.' },
    });
    expect(log).toEqual(['rollsInProgress 1', 'rollsInProgress 0', 'rollsInProgress 1', 'rollsInProgress 0']);
    expect(session.last).toBe(before);
    expect(session.rollCount).toBe(1);
  });

  it('counts each successful roll once and keeps only the last', async () => {
    const session = useSessionStore();
    await performRoll(longsword, facesSource([1]));
    await performRoll({ name: '', expression: '2d6', mode: 'normal' }, facesSource([3, 4]));
    expect(session.rollCount).toBe(2);
    expect(session.last?.display).toBe('2d6');
    expect(session.last?.total).toBe(7);
  });

  it('draws from the cryptographic source by default', async () => {
    const outcome = await performRoll({ name: '', expression: '100d6', mode: 'normal' });
    expect(outcome.kind === 'rolled' && outcome.result.dice.every((die) => die.value >= 1 && die.value <= 6)).toBe(
      true,
    );
  });
});

describe('damage', () => {
  it('rolls the damage of the last result, which offers no further follow-up', async () => {
    const session = useSessionStore();
    expect(await performDamageRoll('normal', facesSource([]))).toBeNull();
    await performRoll(longsword, facesSource([20]));
    const outcome = await performDamageRoll('critical', facesSource([4, 6]));
    expect(outcome).toEqual<RollOutcome>({ kind: 'rolled', result: session.last as RollResult });
    expect(session.last?.action).toEqual({ name: 'Longsword critical damage', expression: '2d8+3', mode: 'normal' });
    expect(session.last?.total).toBe(13);
    expect(await performDamageRoll('normal', facesSource([]))).toBeNull();
    expect(session.rollCount).toBe(2);
  });

  it('does nothing while a roll is in progress', async () => {
    const session = useSessionStore();
    await performRoll(longsword, facesSource([9]));
    const during: Array<Promise<RollOutcome | null>> = [];
    watch(
      () => session.rollCount,
      () => during.push(performDamageRoll('normal', facesSource([1]))),
      { flush: 'sync' },
    );
    await performRoll(longsword, facesSource([10]));
    expect(await Promise.all(during)).toEqual([null]);
    expect(session.rollCount).toBe(2);
  });
});
