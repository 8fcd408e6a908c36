import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { flushPromises } from '@vue/test-utils';
import { createPinia, setActivePinia } from 'pinia';
import { evaluateRoll } from '../roll';
import { facesSource } from '../roll/testSources';
import { useDiceStore } from '../stores/dice';
import { useSessionStore } from '../stores/session';
import type { DiceRenderer, ThrowSize } from './diceRenderer';
import type { DicePlan } from './plan';
import { createSceneController, type SceneController } from './sceneController';
import { throwSeed } from './throwSeed';

interface Thrown {
  plan: DicePlan;
  size: ThrowSize;
  finished(): void;
  rest(): void;
}

function fakeRenderer() {
  let settleInit: { resolve(): void; reject(error: Error): void } = { resolve() {}, reject() {} };
  const thrown: Thrown[] = [];
  const renderer = {
    init: vi.fn(
      () =>
        new Promise<void>((resolve, reject) => {
          settleInit = { resolve, reject };
        }),
    ),
    throw: vi.fn((plan: DicePlan, size: ThrowSize, finished: () => void, rest: () => void) => {
      thrown.push({ plan, size, finished, rest });
    }),
    stop: vi.fn(),
    fadeUncounted: vi.fn(),
    setDiceColor: vi.fn(),
    dispose: vi.fn(),
  } satisfies DiceRenderer;
  return {
    renderer,
    thrown,
    initDone: () => settleInit.resolve(),
    initFailed: () => settleInit.reject(new Error('no')),
  };
}

let fake: ReturnType<typeof fakeRenderer>;
let controller: SceneController;
let host: HTMLElement;
let parking: HTMLElement;
let slot: HTMLElement;
let widths: number[];
let notices: string[];

function roll(expression: string, faces: number[]): number {
  const outcome = evaluateRoll({ name: '', expression, mode: 'normal' }, facesSource(faces));
  if (!outcome.ok) throw new Error(outcome.message);
  const session = useSessionStore();
  session.storeRoll(outcome.result);
  useDiceStore().rolled(session.rollCount, outcome.result.dice.length > 0);
  return session.rollCount;
}

function intoTray(): void {
  slot.append(host);
  controller.attached();
}

beforeEach(() => {
  setActivePinia(createPinia());
  vi.useFakeTimers();
  fake = fakeRenderer();
  parking = document.createElement('div');
  slot = document.createElement('div');
  host = document.createElement('div');
  host.id = 'dice-scene-x';
  Object.defineProperty(host, 'clientWidth', { get: () => (host.isConnected ? 360 : 0) });
  Object.defineProperty(host, 'clientHeight', { get: () => (host.isConnected ? 133 : 0) });
  parking.append(host);
  document.body.replaceChildren(parking, slot);
  widths = [];
  notices = [];
  useDiceStore().hydrate(true, false);
  controller = createSceneController({
    renderer: fake.renderer,
    host,
    parking,
    setWidth: async (width) => void widths.push(width),
    twoFrames: () => Promise.resolve(),
    onThrow: (n, pieces) => notices.push(`throw ${n} ${pieces}`),
    onRest: (n, pieces) => notices.push(`rest ${n} ${pieces}`),
  });
});

afterEach(() => {
  controller.dispose();
  vi.useRealTimers();
});

async function readyInTray(): Promise<void> {
  controller.warm();
  fake.initDone();
  await flushPromises();
  intoTray();
}

describe('preparing the package', () => {
  it('warms once when the dice are on, and is ready when it initialises', async () => {
    const dice = useDiceStore();
    controller.warm();
    controller.warm();
    expect([dice.status, fake.renderer.init.mock.calls.length]).toEqual(['loading', 1]);
    expect(fake.renderer.init).toHaveBeenCalledWith(host);
    fake.initDone();
    await flushPromises();
    expect(dice.status).toBe('ready');
  });

  it('does not warm with the dice off', () => {
    useDiceStore().hydrate(false, false);
    controller.warm();
    expect(fake.renderer.init).not.toHaveBeenCalled();
  });

  it('on failure empties the host, marks the dice unavailable and shows the held result', async () => {
    const dice = useDiceStore();
    host.append(document.createElement('canvas'));
    intoTray();
    roll('1d20', [7]);
    expect(dice.resultHidden).toBe(true);
    await flushPromises();
    fake.initFailed();
    await flushPromises();
    expect([dice.status, dice.resultHidden, host.childElementCount]).toEqual(['unavailable', false, 0]);
    expect(fake.renderer.throw).not.toHaveBeenCalled();
  });
});

describe('throwing', () => {
  it('asks for the width of the tier, throws in the host, and reveals the result when the dice rest', async () => {
    await readyInTray();
    const dice = useDiceStore();
    const n = roll('9d6', [1, 2, 3, 4, 5, 6, 1, 2, 3]);
    await flushPromises();
    expect(widths).toEqual([720]);
    const [first] = fake.thrown;
    expect(first!.plan.seed).toBe(throwSeed(n));
    expect(first!.size).toEqual({ width: 360, height: 133 });
    expect([dice.trayState, dice.plan]).toEqual(['rolling', first!.plan]);
    expect(notices).toEqual([`throw ${n} 9`]);
    expect(dice.resultHidden).toBe(true);
    first!.rest();
    expect([dice.resultHidden, dice.trayState]).toEqual([false, 'rolling']);
    first!.finished();
    expect(dice.trayState).toBe('settled');
    expect(notices).toEqual([`throw ${n} 9`, `rest ${n} 9`]);
  });

  it('holds a throw made while the tray is not on screen until the tray attaches it', async () => {
    controller.warm();
    fake.initDone();
    await flushPromises();
    roll('1d6', [4]);
    await flushPromises();
    expect(fake.renderer.throw).not.toHaveBeenCalled();
    intoTray();
    await flushPromises();
    expect(fake.thrown.map((t) => t.plan.pieces.map((p) => p.value))).toEqual([[4]]);
  });

  it('ignores the first throw once a second roll has started', async () => {
    await readyInTray();
    const dice = useDiceStore();
    roll('1d6', [4]);
    await flushPromises();
    const second = roll('1d6', [5]);
    await flushPromises();
    const [first, latest] = fake.thrown;
    first!.rest();
    first!.finished();
    expect([dice.heldRoll, dice.trayState]).toEqual([second, 'rolling']);
    latest!.rest();
    expect(dice.heldRoll).toBeNull();
  });

  it('a throw that fails empties the tray and marks the dice unavailable', async () => {
    await readyInTray();
    fake.renderer.throw.mockImplementationOnce(() => {
      throw new Error('context lost');
    });
    const dice = useDiceStore();
    roll('1d6', [4]);
    await flushPromises();
    expect([dice.trayState, dice.status, dice.resultHidden]).toEqual(['empty', 'unavailable', false]);
    expect(fake.renderer.stop).toHaveBeenCalled();
  });

  it('turning the dice off stops the throw, empties the tray and narrows the popover', async () => {
    await readyInTray();
    const dice = useDiceStore();
    roll('4d6', [1, 2, 3, 4]);
    await flushPromises();
    expect(widths).toEqual([562]);
    dice.preference = false;
    await flushPromises();
    expect(widths).toEqual([562, 414]);
    expect(dice.trayState).toBe('empty');
    expect(fake.renderer.stop).toHaveBeenCalled();
    expect(fake.thrown).toHaveLength(1);
  });
});

describe('hiding and showing the popover', () => {
  it('hidden mid-throw empties the tray; shown again, the same throw runs once more', async () => {
    await readyInTray();
    const dice = useDiceStore();
    roll('2d20', [3, 18]);
    await flushPromises();
    controller.setVisible(false);
    expect([dice.trayState, fake.renderer.stop.mock.calls.length]).toEqual(['empty', 1]);
    fake.thrown[0]!.rest();
    expect(notices).toHaveLength(1);
    controller.setVisible(true);
    await flushPromises();
    const [first, again] = fake.thrown;
    expect(again!.plan).toEqual(first!.plan);
    expect(dice.trayState).toBe('rolling');
    again!.rest();
    expect(dice.resultHidden).toBe(false);
  });

  it('hidden after the dice rested keeps them on the table, dimmed', async () => {
    await readyInTray();
    const dice = useDiceStore();
    roll('2d20', [3, 18]);
    await flushPromises();
    fake.thrown[0]!.rest();
    controller.setVisible(false);
    expect(dice.trayState).toBe('settled');
    expect(fake.renderer.fadeUncounted).toHaveBeenCalledTimes(1);
    controller.setVisible(true);
    await flushPromises();
    expect(fake.thrown).toHaveLength(1);
  });

  it('a roll made while hidden is thrown when shown', async () => {
    await readyInTray();
    controller.setVisible(false);
    roll('1d8', [8]);
    await flushPromises();
    expect(fake.thrown).toHaveLength(0);
    controller.setVisible(true);
    await flushPromises();
    expect(fake.thrown).toHaveLength(1);
  });
});

describe('dispose', () => {
  it('waits for a preparation under way, then disposes the renderer and reacts to nothing more', async () => {
    controller.warm();
    controller.dispose();
    await flushPromises();
    expect(fake.renderer.dispose).not.toHaveBeenCalled();
    fake.initDone();
    await flushPromises();
    expect(fake.renderer.dispose).toHaveBeenCalledTimes(1);
    intoTray();
    roll('1d6', [2]);
    await flushPromises();
    expect(fake.renderer.throw).not.toHaveBeenCalled();
  });
});
