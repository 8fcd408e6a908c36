// The start sequence: the saved state into the stores, the backend events the frame answers, the
// pending roll, then the work that waits for the page (sharing, updates, the tray picture).
import { onBeforeUnmount, onMounted, ref, type Ref } from 'vue';
import type { SceneController } from '../dice/sceneController';
import { takeFirstRun } from '../frame/firstRun';
import { navigationTarget } from '../frame/pages';
import { closePicker } from '../frame/pickerPeriod';
import { prefersReducedMotion } from '../frame/reducedMotion';
import { listen } from '../ipc';
import type { RollSoundController } from '../sound/rollSoundController';
import * as commands from '../ipc/commands';
import { runBenchmark } from '../perf/runBenchmark';
import { isTextList } from '../ipc/shapes';
import { useAppearanceStore } from '../stores/appearance';
import { useBuilderStore } from '../stores/builder';
import { useDiceStore } from '../stores/dice';
import { useFavoritesStore } from '../stores/favorites';
import { useSessionStore } from '../stores/session';
import { useSettingsStore } from '../stores/settings';
import { useShareStore } from '../stores/share';
import { useSoundsStore } from '../stores/sounds';
import { useUpdatesStore } from '../stores/updates';

export interface Startup {
  loadFailed: Readonly<Ref<boolean>>;
  /** Some saved files could not be read and were reset. */
  filesReset: Readonly<Ref<boolean>>;
}

/** Starts once the component is mounted; its subscriptions end when it is torn down. */
export function useStartup(
  takePendingRoll: () => Promise<void>,
  scene: SceneController,
  rollSounds: Pick<RollSoundController, 'setVisible' | 'mute'>,
): Startup {
  const session = useSessionStore();
  const favorites = useFavoritesStore();
  const settings = useSettingsStore();
  const builder = useBuilderStore();
  const dice = useDiceStore();
  const appearance = useAppearanceStore();
  const sounds = useSoundsStore();
  const share = useShareStore();
  const updates = useUpdatesStore();

  const loadFailed = ref(false);
  const filesReset = ref(false);
  /** Set once the loaded state is applied; pending-roll events wait for it. */
  let started = false;
  let tornDown = false;
  const unsubscribers: (() => void)[] = [];

  function applyLoadedState(
    loaded: PromiseSettledResult<commands.LoadedState | null>,
    shortcut: PromiseSettledResult<commands.ShortcutStatus | null>,
  ): void {
    const reducedMotion = prefersReducedMotion();
    if (loaded.status === 'rejected' || loaded.value === null) {
      loadFailed.value = true;
      dice.hydrate(null, reducedMotion);
      return;
    }
    const state = loaded.value;
    favorites.hydrate(state.favorites, state.unavailableShortcuts);
    settings.hydrate(state.shortcut, shortcut.status === 'fulfilled' ? shortcut.value : null);
    settings.hydrateLinks(state.allowLinks);
    builder.hydrateLastCustom(state.lastCustom);
    filesReset.value = state.recovered.length > 0;
    dice.hydrate(state.threeD, reducedMotion);
    appearance.hydrate(state.appearance);
    sounds.hydrate(state.sounds);
    session.showFavoriteHint = takeFirstRun(() => window.localStorage);
  }

  function onVisibility(visible: unknown): void {
    if (visible === true) {
      rollSounds.setVisible(true);
      scene.setVisible(true);
      dice.catchUp();
      // Decoding the clips holds up the popover's first paint by tens of milliseconds: start
      // it once the shown popover has been drawn.
      requestAnimationFrame(() => requestAnimationFrame(() => sounds.preload()));
    } else if (visible === false) {
      rollSounds.setVisible(false);
      scene.setVisible(false);
      session.linkNotUnderstood = false;
      share.clearNotice();
      void share.saveNameDraft();
      dice.unwatched();
      closePicker();
      appearance.clearPreviews();
    }
  }

  function onNavigate(payload: unknown): void {
    session.home();
    const target = navigationTarget(payload);
    if (target) session.go(target);
  }

  function onUnavailableShortcuts(payload: unknown): void {
    if (isTextList(payload)) favorites.setUnavailable(payload);
  }

  function keep(subscription: Promise<() => void>): Promise<void> {
    return subscription.then(
      (stop) => {
        if (tornDown) stop();
        else unsubscribers.push(stop);
      },
      () => undefined,
    );
  }

  function subscribe(): void {
    void keep(listen('popover-visibility', onVisibility));
    const pendingRoll = keep(
      listen('pending-roll', () => {
        if (started) void takePendingRoll();
      }),
    );
    void keep(listen('navigate', onNavigate));
    void pendingRoll.then(() => {
      if (!tornDown) void keep(listen('favorite-shortcuts-unavailable', onUnavailableShortcuts));
    });
  }

  async function start(): Promise<void> {
    const loading = Promise.allSettled([commands.loadState(), commands.shortcutStatus()]);
    subscribe();
    const [loaded, shortcut] = await loading;
    try {
      applyLoadedState(loaded, shortcut);
    } catch {
      loadFailed.value = true;
    }
    started = true;
    void takePendingRoll();
    const perfMode = await commands.perfMode().catch(() => false);
    if (perfMode) {
      rollSounds.mute();
      dice.markUnavailable();
      void runBenchmark();
      return;
    }
    void share.load();
    void updates.launch();
    scene.warm();
    void appearance.loadTrayImage();
  }

  onMounted(() => void start());

  onBeforeUnmount(() => {
    tornDown = true;
    for (const stop of unsubscribers.splice(0)) stop();
  });

  return { loadFailed, filesReset };
}
