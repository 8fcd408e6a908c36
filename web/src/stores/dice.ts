import { defineStore } from 'pinia';
import { computed, ref } from 'vue';
import type { DicePlan } from '../dice/plan';
import * as commands from '../ipc/commands';

export type { DicePiece, DicePlan } from '../dice/plan';

export type DiceStatus = 'idle' | 'loading' | 'ready' | 'unavailable';
export type TrayState = 'empty' | 'rolling' | 'settled';
export type Tier = 'compact' | 'medium' | 'large';

export type HoldEvent =
  | { kind: 'rolled'; roll: number; threeD: boolean; hasDice: boolean; diceInView: boolean; reducedMotion: boolean }
  | { kind: 'settled'; roll: number }
  | { kind: 'timedOut'; roll: number }
  | { kind: 'unwatched' }
  | { kind: 'stopped' };

/** A result waits for its dice at most this long. */
export const HOLD_LIMIT_MS = 3000;

export function tierFor(pieces: number, enabled: boolean): Tier {
  if (!enabled || pieces <= 3) return 'compact';
  return pieces <= 8 ? 'medium' : 'large';
}

/** The held roll after `event`, given the one held now. */
export function nextHeld(held: number | null, event: HoldEvent): number | null {
  switch (event.kind) {
    case 'rolled':
      return event.threeD && event.hasDice && event.diceInView && !event.reducedMotion ? event.roll : null;
    case 'settled':
    case 'timedOut':
      return event.roll === held ? null : held;
    case 'unwatched':
    case 'stopped':
      return null;
  }
}

export const useDiceStore = defineStore('dice', () => {
  /** The user's saved choice; null: not chosen yet. */
  const preference = ref<boolean | null>(null);
  const reducedMotion = ref(false);
  const status = ref<DiceStatus>('idle');
  const plan = ref<DicePlan | null>(null);
  const trayState = ref<TrayState>('empty');
  const saveFailed = ref(false);
  const heldRoll = ref<number | null>(null);

  let holdTimer: ReturnType<typeof setTimeout> | null = null;
  let heldSince = 0;

  const wanted = computed(() => preference.value ?? !reducedMotion.value);
  const enabled = computed(() => wanted.value && status.value !== 'unavailable');
  const tier = computed(() => tierFor(plan.value?.pieces.length ?? 0, enabled.value));
  const trayVisible = computed(() => enabled.value && (plan.value?.pieces.length ?? 0) > 0);
  const more = computed(() => plan.value?.more ?? 0);
  const resultHidden = computed(() => heldRoll.value !== null);

  function stopTimer(): void {
    if (holdTimer !== null) clearTimeout(holdTimer);
    holdTimer = null;
  }

  function reveal(event: HoldEvent): void {
    const held = nextHeld(heldRoll.value, event);
    if (held !== heldRoll.value || event.kind === 'rolled') {
      stopTimer();
      heldRoll.value = held;
    }
  }

  function hydrate(saved: boolean | null, reduced: boolean): void {
    preference.value = saved;
    reducedMotion.value = reduced;
  }

  async function toggle(): Promise<void> {
    if (status.value === 'unavailable') return;
    const choice = !wanted.value;
    preference.value = choice;
    if (!choice) reveal({ kind: 'stopped' });
    try {
      await commands.saveThreeD(choice);
      saveFailed.value = false;
    } catch {
      saveFailed.value = true;
    }
  }

  function markUnavailable(): void {
    status.value = 'unavailable';
    reveal({ kind: 'stopped' });
  }

  function rolled(
    roll: number,
    hasDice: boolean,
    options: { reducedMotion?: boolean; diceInView?: boolean } = {},
  ): void {
    reveal({
      kind: 'rolled',
      roll,
      threeD: enabled.value,
      hasDice,
      diceInView: options.diceInView ?? true,
      reducedMotion: options.reducedMotion ?? reducedMotion.value,
    });
    if (heldRoll.value === roll) {
      heldSince = Date.now();
      holdTimer = setTimeout(() => reveal({ kind: 'timedOut', roll }), HOLD_LIMIT_MS);
    }
  }

  /** Timers may not fire while the popover is hidden: release a hold that is overdue. */
  function catchUp(): void {
    const roll = heldRoll.value;
    if (roll !== null && Date.now() - heldSince >= HOLD_LIMIT_MS) reveal({ kind: 'timedOut', roll });
  }

  function settled(roll: number): void {
    reveal({ kind: 'settled', roll });
  }

  function unwatched(): void {
    reveal({ kind: 'unwatched' });
  }

  return {
    preference,
    reducedMotion,
    status,
    plan,
    trayState,
    saveFailed,
    heldRoll,
    wanted,
    enabled,
    tier,
    trayVisible,
    more,
    resultHidden,
    hydrate,
    toggle,
    markUnavailable,
    rolled,
    catchUp,
    settled,
    unwatched,
    reveal,
  };
});
