import { defineStore } from 'pinia';
import { nextTick, ref, watch } from 'vue';
import * as commands from '../ipc/commands';
import type { InstallOutcome, UpdateCheck } from '../ipc/commands';
import { WEB_SITE } from '../frame/webSite';
import { useSessionStore } from './session';

export type UpdateState =
  'idle' | 'checking' | 'available' | 'up_to_date' | 'failed' | 'installing' | 'install_failed' | 'restart_needed';

export const CHECK_FAILED = "Couldn't check for updates. Try again later.";
/** The program here is not an application bundle to move: a fresh download is the way out. */
export const INSTALL_FAILED = `Couldn't install the update. Try again, or download Quillmar again from ${new URL(WEB_SITE).host}.`;
export const INSTALLING = 'Installing…';
export const RESTART_NEEDED = 'Update installed. Quit and reopen Quillmar to finish.';

export const useUpdatesStore = defineStore('updates', () => {
  const state = ref<UpdateState>('idle');
  const version = ref<string | null>(null);
  const supported = ref(false);
  const announcement = ref('');

  /** The check under way; the user may join an automatic one while it runs. */
  let current: { userAsked: boolean } | null = null;

  /** Update work never interrupts a roll and its animation. */
  function noRollInProgress(): Promise<void> {
    const session = useSessionStore();
    if (!session.rolling) return Promise.resolve();
    return new Promise((resolve) => {
      const stop = watch(
        () => session.rolling,
        (rolling) => {
          if (rolling) return;
          stop();
          resolve();
        },
      );
    });
  }

  async function announce(text: string): Promise<void> {
    announcement.value = '';
    await nextTick();
    announcement.value = text;
  }

  function apply(reply: UpdateCheck, userAsked: boolean): void {
    if (reply.kind === 'available') {
      state.value = 'available';
      version.value = reply.version;
      if (userAsked) void announce(`${reply.version} available`);
    } else if (reply.kind === 'up_to_date') {
      state.value = 'up_to_date';
      version.value = null;
      if (userAsked) void announce('Up to date');
    } else if (reply.kind === 'not_supported') {
      supported.value = false;
      state.value = 'idle';
    } else if (userAsked) {
      state.value = 'failed';
      version.value = null;
      void announce(CHECK_FAILED);
    }
  }

  async function check(userAsked: boolean): Promise<void> {
    if (state.value === 'installing' || state.value === 'restart_needed') return;
    if (current) {
      if (userAsked && !current.userAsked) {
        current.userAsked = true;
        state.value = 'checking';
        announcement.value = '';
      }
      return;
    }
    const running = { userAsked };
    current = running;
    if (userAsked) {
      state.value = 'checking';
      announcement.value = '';
    }
    try {
      await noRollInProgress();
      if (!running.userAsked) {
        const due = await commands.updateCheckDue().catch(() => false);
        if (!due && !running.userAsked) return;
      }
      const reply = await commands.checkForUpdate().catch((): UpdateCheck => ({ kind: 'failed' }));
      apply(reply, running.userAsked);
    } finally {
      current = null;
    }
  }

  async function install(): Promise<void> {
    if (state.value !== 'available') return;
    state.value = 'installing';
    void announce(INSTALLING);
    await noRollInProgress();
    const outcome = await commands.installUpdate().catch((): InstallOutcome => 'failed');
    if (outcome !== 'installed') {
      state.value = 'install_failed';
      version.value = null;
      void announce(INSTALL_FAILED);
      return;
    }
    await noRollInProgress();
    try {
      // On success the program ends here and the new version starts.
      await commands.restartForUpdate();
    } catch {
      state.value = 'restart_needed';
      void announce(RESTART_NEEDED);
    }
  }

  async function launch(): Promise<void> {
    const info = await commands.appInfo().catch(() => null);
    supported.value = info?.updatesSupported === true;
    if (supported.value) await check(false);
  }

  return { state, version, supported, announcement, announce, apply, check, install, launch };
});
