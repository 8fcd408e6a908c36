import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { createPinia, setActivePinia } from 'pinia';
import { createFakeBridge, setBridge } from '../ipc/fake';
import { HOLD_LIMIT_MS, nextHeld, tierFor, useDiceStore } from './dice';

beforeEach(() => {
  setActivePinia(createPinia());
  vi.useFakeTimers();
});

afterEach(() => {
  vi.useRealTimers();
  setBridge(null);
});

describe('hold rules', () => {
  const rolled = {
    kind: 'rolled',
    roll: 2,
    threeD: true,
    hasDice: true,
    diceInView: true,
    reducedMotion: false,
  } as const;
  it.each<[string, number | null, Parameters<typeof nextHeld>[1], number | null]>([
    ['a roll with dice in view is held', null, rolled, 2],
    ['a newer roll replaces the hold', 1, rolled, 2],
    ['without dice it shows at once', 1, { ...rolled, hasDice: false }, null],
    ['in another page it shows at once', null, { ...rolled, diceInView: false }, null],
    ['with the dice off it shows at once', null, { ...rolled, threeD: false }, null],
    ['with reduced motion it shows at once', null, { ...rolled, reducedMotion: true }, null],
    ['its dice resting end it', 2, { kind: 'settled', roll: 2 }, null],
    ['a late rest of an older roll ends nothing', 2, { kind: 'settled', roll: 1 }, 2],
    ['a late time-out of an older roll ends nothing', 2, { kind: 'timedOut', roll: 1 }, 2],
    ['leaving the page ends it', 2, { kind: 'unwatched' }, null],
    ['switching the dice off ends it', 2, { kind: 'stopped' }, null],
  ])('%s', (_, held, event, next) => {
    expect(nextHeld(held, event)).toBe(next);
  });
});

describe('the dice store', () => {
  it('is on without a saved choice unless the system asks for reduced motion', () => {
    const dice = useDiceStore();
    dice.hydrate(null, false);
    expect(dice.enabled).toBe(true);
    dice.hydrate(null, true);
    expect(dice.enabled).toBe(false);
    dice.hydrate(true, true);
    expect(dice.enabled).toBe(true);
  });

  it("holds a result at most 3,000 ms, and a second roll replaces the first one's timer", () => {
    const dice = useDiceStore();
    dice.hydrate(true, false);
    dice.rolled(1, true);
    expect(dice.resultHidden).toBe(true);
    vi.advanceTimersByTime(2000);
    dice.rolled(2, true);
    vi.advanceTimersByTime(1000);
    expect(dice.heldRoll).toBe(2);
    vi.advanceTimersByTime(HOLD_LIMIT_MS - 1000);
    expect(dice.heldRoll).toBeNull();
  });

  it('catches up on a hold whose timer did not fire while hidden', () => {
    const dice = useDiceStore();
    dice.hydrate(true, false);
    dice.rolled(1, true);
    dice.catchUp();
    expect(dice.heldRoll).toBe(1);
    // The wall clock moves on; the timer has not run.
    vi.setSystemTime(Date.now() + HOLD_LIMIT_MS);
    dice.catchUp();
    expect(dice.heldRoll).toBeNull();
  });

  it('once unavailable holds nothing, stays so, and ignores the 3D button', async () => {
    const bridge = createFakeBridge();
    setBridge(bridge);
    const dice = useDiceStore();
    dice.hydrate(true, false);
    dice.rolled(1, true);
    dice.markUnavailable();
    expect([dice.status, dice.heldRoll, dice.enabled]).toEqual(['unavailable', null, false]);
    dice.rolled(2, true);
    expect(dice.heldRoll).toBeNull();
    await dice.toggle();
    expect(bridge.calls).toEqual([]);
    expect(dice.preference).toBe(true);
  });

  it('saves the opposite of what it wants, and notes a failed save', async () => {
    setBridge(
      createFakeBridge({
        save_three_d: ({ args }) => {
          if (args['enabled'] === false) throw new Error('x');
          return null;
        },
      }),
    );
    const dice = useDiceStore();
    dice.hydrate(null, false);
    dice.rolled(1, true);
    await dice.toggle();
    expect([dice.preference, dice.saveFailed, dice.heldRoll]).toEqual([false, true, null]);
    await dice.toggle();
    expect([dice.preference, dice.saveFailed]).toEqual([true, false]);
  });

  it.each<[number, boolean, string]>([
    [0, true, 'compact'],
    [3, true, 'compact'],
    [4, true, 'medium'],
    [8, true, 'medium'],
    [9, true, 'large'],
    [20, false, 'compact'],
  ])('%i pieces with the dice %s are %s', (pieces, enabled, tier) => {
    expect(tierFor(pieces, enabled)).toBe(tier);
  });
});
