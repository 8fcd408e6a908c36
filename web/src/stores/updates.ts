import { defineStore } from 'pinia';
import { nextTick, ref, watch } from 'vue';
import { invoke } from '../ipc';
import { isRecord } from './readers';
import { useSessionStore } from './session';

export type UpdateState =
  | 'idle'
  | 'checking'
  | 'available'
  | 'up_to_date'
  | 'failed'
  | 'installing'
  | 'install_failed'
  | 'restart_needed';

export const CHECK_FAILED = "Couldn't check for updates. Try again later.";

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

  function apply(reply: unknown, userAsked: boolean): void {
    const record = isRecord(reply) ? reply : {};
    const kind = record['kind'];
    if (kind === 'available' && typeof record['version'] === 'string') {
      state.value = 'available';
      version.value = record['version'];
      if (userAsked) void announce(`${record['version']} available`);
    } else if (kind === 'up_to_date') {
      state.value = 'up_to_date';
      version.value = null;
      if (userAsked) void announce('Up to date');
    } else if (kind === 'not_supported') {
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
        const due = await invoke<unknown>('update_check_due').catch(() => false);
        if (due !== true && !running.userAsked) return;
      }
      const reply = await invoke<unknown>('check_for_update').catch(() => ({ kind: 'failed' }));
      apply(reply, running.userAsked);
    } finally {
      current = null;
    }
  }

  async function launch(): Promise<void> {
    const info = await invoke<unknown>('app_info').catch(() => null);
    supported.value = isRecord(info) && info['updatesSupported'] === true;
    if (supported.value) await check(false);
  }

  return { state, version, supported, announcement, announce, apply, check, launch };
});
