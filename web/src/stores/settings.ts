import { defineStore } from 'pinia';
import { ref } from 'vue';
import { isRecord } from './readers';

export type ShortcutKind = 'registered' | 'conflict' | 'invalid' | 'reserved';

export interface ShortcutStatus {
  kind: ShortcutKind;
  accelerator: string;
}

export function readShortcutStatus(value: unknown): ShortcutStatus | null {
  if (!isRecord(value)) return null;
  const { kind, accelerator } = value;
  if (kind !== 'registered' && kind !== 'conflict' && kind !== 'invalid' && kind !== 'reserved') return null;
  return typeof accelerator === 'string' ? { kind, accelerator } : null;
}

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
