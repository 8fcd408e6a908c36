import { defineStore } from 'pinia';
import { ref } from 'vue';
import * as commands from '../ipc/commands';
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

  async function save(write: Promise<void>): Promise<void> {
    try {
      await write;
      saveFailed.value = false;
    } catch {
      saveFailed.value = true;
    }
  }

  /** The switch moves at once; a failed save keeps it for this run. */
  async function setAllowLinks(allowed: boolean): Promise<void> {
    allowLinks.value = allowed;
    await save(commands.saveAllowLinks(allowed));
  }

  /**
   * Registers `accelerator` as the main shortcut and, once registered, saves it. Any other
   * outcome changes nothing: the previous shortcut stays. Rejects when the backend cannot be asked.
   */
  async function changeShortcut(accelerator: string): Promise<ShortcutStatus> {
    const reply = await commands.setShortcut(accelerator);
    if (reply.kind !== 'registered') return reply;
    status.value = reply;
    // The backend may answer with the text it already had for the same keys.
    shortcut.value = reply.accelerator;
    fallbackFrom.value = null;
    await save(commands.saveShortcut(reply.accelerator));
    return reply;
  }

  return {
    shortcut,
    status,
    fallbackFrom,
    saveFailed,
    allowLinks,
    hydrate,
    hydrateLinks,
    setAllowLinks,
    changeShortcut,
  };
});
