// Decides when the dice of a roll may be thrown: only with the tray on screen and the popover
// visible; otherwise the throw waits, and a throw cut short by hiding runs again when shown.
import { effectScope, watch } from 'vue';
import { WIDTHS } from '../frame/sizeRequester';
import { useDiceStore } from '../stores/dice';
import { useSessionStore } from '../stores/session';
import type { DiceRenderer } from './diceRenderer';
import { buildPlan, PIECE_LIMIT, type DicePlan } from './plan';

/** A notice with the roll number and the number of pieces thrown. */
export type ThrowNotice = (roll: number, pieces: number) => void;

export interface SceneControllerDeps {
  renderer: DiceRenderer;
  host: HTMLElement;
  parking: HTMLElement;
  /** Asks for the popover width; completes when the window has it or the request failed. */
  setWidth(width: number): Promise<void>;
  /** Resolves two animation frames later. */
  twoFrames(): Promise<void>;
  onThrow: ThrowNotice;
  onRest: ThrowNotice;
}

export interface SceneController {
  /** The tray has placed the host in its slot. */
  attached(): void;
  setVisible(visible: boolean): void;
  /** Prepares the package ahead of the first throw. */
  warm(): void;
  dispose(): void;
}

interface ThrowRequest {
  request: number;
  plan: DicePlan;
  roll: number;
}

interface CurrentThrow extends ThrowRequest {
  rested: boolean;
}

export function createSceneController(deps: SceneControllerDeps): SceneController {
  const dice = useDiceStore();
  const session = useSessionStore();
  const { renderer, host, parking } = deps;

  let latest = 0;
  let deferred: ThrowRequest | null = null;
  let current: CurrentThrow | null = null;
  let preparing: Promise<boolean> | null = null;
  let visible = true;
  let disposed = false;

  function prepare(): Promise<boolean> {
    if (dice.status === 'ready') return Promise.resolve(true);
    if (dice.status === 'unavailable') return Promise.resolve(false);
    if (preparing) return preparing;
    dice.status = 'loading';
    preparing = renderer.init(host).then(
      () => {
        if (dice.status === 'loading') dice.status = 'ready';
        return dice.status === 'ready';
      },
      () => {
        host.replaceChildren();
        dice.markUnavailable();
        return false;
      },
    );
    return preparing;
  }

  function inSlot(): boolean {
    return host.isConnected && !parking.contains(host);
  }

  async function run({ request, plan, roll }: ThrowRequest): Promise<void> {
    await deps.setWidth(WIDTHS[dice.tier]);
    if (request !== latest) return;
    if (!dice.trayVisible) {
      renderer.stop();
      dice.trayState = 'empty';
      return;
    }
    if (!visible) {
      deferred = { request, plan, roll };
      return;
    }
    if (!(await prepare()) || request !== latest) return;
    await deps.twoFrames();
    if (request !== latest) return;
    if (!visible || !inSlot() || host.clientWidth === 0) {
      deferred = { request, plan, roll };
      return;
    }
    dice.trayState = 'rolling';
    current = { request, plan, roll, rested: false };
    const pieces = plan.pieces.length;
    deps.onThrow(roll, pieces);
    try {
      renderer.throw(
        plan,
        { width: host.clientWidth, height: host.clientHeight },
        () => {
          if (request !== latest) return;
          current = null;
          dice.trayState = 'settled';
        },
        () => {
          if (request !== latest) return;
          if (current?.request === request) current.rested = true;
          deps.onRest(roll, pieces);
          dice.settled(roll);
        },
      );
    } catch {
      current = null;
      renderer.stop();
      dice.trayState = 'empty';
      dice.markUnavailable();
    }
  }

  function replan(): void {
    if (disposed) return;
    const request = ++latest;
    deferred = null;
    const result = session.last;
    if (!result) {
      dice.plan = null;
      if (dice.enabled) void prepare();
      return;
    }
    const roll = session.rollCount;
    const plan = buildPlan(result, PIECE_LIMIT, roll);
    dice.plan = plan;
    void run({ request, plan, roll });
  }

  const scope = effectScope(true);
  scope.run(() => {
    // After the interface has updated, so the tray of a new result is in place.
    watch([() => session.rollCount, () => dice.enabled], replan, { flush: 'post' });
  });

  function attached(): void {
    const waiting = deferred;
    if (!waiting || waiting.request !== latest || !visible || !inSlot()) return;
    deferred = null;
    void run({ ...waiting, request: ++latest });
  }

  function setVisible(shown: boolean): void {
    visible = shown;
    if (shown) {
      attached();
      return;
    }
    renderer.stop();
    if (dice.trayState === 'rolling') {
      if (current?.rested) {
        dice.trayState = 'settled';
        renderer.fadeUncounted();
      } else {
        dice.trayState = 'empty';
        // The same throw, same seed and motion, runs again when the popover is shown.
        if (current && current.request === latest) {
          deferred = { request: ++latest, plan: current.plan, roll: current.roll };
        }
      }
    }
    current = null;
  }

  function warm(): void {
    if (dice.enabled && dice.status === 'idle') void prepare();
  }

  function dispose(): void {
    disposed = true;
    scope.stop();
    latest++;
    deferred = null;
    current = null;
    const finished = preparing ?? Promise.resolve(false);
    void finished.then(() => {
      try {
        renderer.dispose();
      } catch {
        // Nothing is left to tell.
      }
    });
  }

  return { attached, setVisible, warm, dispose };
}
