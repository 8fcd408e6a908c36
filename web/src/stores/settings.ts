import { defineStore } from 'pinia';
import { ref } from 'vue';
import type { ShortcutStatus } from '../ipc/commands';

export type { ShortcutKind, ShortcutStatus } from '../ipc/commands';

export const useSettingsStore = defineStore('settings', () => {
  const shortcut = ref('');
  const status = ref<ShortcutStatus | null>(null);
  /** The saved shortcut that failed to register while another one is active. */
  const fallbackFrom = ref<string | null>(null);
  const saveFailed = ref(false);
  const allowLinks = ref(true);

  function hydrate(saved: string, reply: ShortcutStatus | null): void {
    if (reply?.kind === 'registered' && reply.accelerator !== saved) {
      shortcut.value = reply.accelerator;
      fallbackFrom.value = saved;
    } else {
      shortcut.value = saved;
      fallbackFrom.value = null;
    }
    status.value = reply;
  }

  function hydrateLinks(saved: unknown): void {
    allowLinks.value = typeof saved === 'boolean' ? saved : true;
  }

  return { shortcut, status, fallbackFrom, saveFailed, allowLinks, hydrate, hydrateLinks };
});
