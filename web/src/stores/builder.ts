import { defineStore } from 'pinia';
import { ref } from 'vue';
import { isRecord, isRollMode, type RollMode } from './readers';

export interface LastCustom {
  name: string;
  expression: string;
  mode: RollMode;
}

export type AddReturn = null | 'cancelled' | { saved: string };

export function readLastCustom(value: unknown): LastCustom | null {
  if (!isRecord(value)) return null;
  const { name, expression, mode } = value;
  if (typeof name !== 'string' || typeof expression !== 'string' || !isRollMode(mode)) return null;
  return { name, expression, mode };
}

export const useBuilderStore = defineStore('builder', () => {
  const text = ref('');
  const mode = ref<RollMode>('normal');
  const label = ref('');
  const error = ref('');
  const editingId = ref<string | null>(null);
  const adding = ref(false);
  /** How the last add ended, for the page that started it. */
  const addReturn = ref<AddReturn>(null);
  const lastCustom = ref<LastCustom | null>(null);

  function hydrateLastCustom(saved: unknown): void {
    lastCustom.value = readLastCustom(saved);
  }

  function clear(): void {
    text.value = '';
    label.value = '';
    error.value = '';
    mode.value = 'normal';
  }

  function reset(): void {
    clear();
    editingId.value = null;
    adding.value = false;
  }

  function startAdd(): void {
    reset();
    adding.value = true;
    addReturn.value = null;
  }

  function takeAddReturn(): AddReturn {
    const taken = addReturn.value;
    addReturn.value = null;
    return taken;
  }

  return {
    text,
    mode,
    label,
    error,
    editingId,
    adding,
    addReturn,
    lastCustom,
    hydrateLastCustom,
    clear,
    reset,
    startAdd,
    takeAddReturn,
  };
});
