import { defineStore } from 'pinia';
import { computed, ref } from 'vue';
import { saveLastCustom, type LastCustom } from '../ipc/commands';
import { stepDieText, stepModifierText, summarize, type DieFaces, type EditResult } from '../notation';
import type { RollAction } from '../roll';
import type { Favorite } from './favorites';
import { isRecord, isRollMode, type RollMode } from './readers';

export type { LastCustom };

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

  const summary = computed(() => summarize(text.value));

  function hydrateLastCustom(saved: unknown): void {
    lastCustom.value = readLastCustom(saved);
  }

  /** Kept for this run even when saving fails. */
  async function rememberCustom(action: RollAction): Promise<void> {
    const roll: LastCustom = { name: action.name, expression: action.expression, mode: action.mode };
    lastCustom.value = roll;
    await saveLastCustom(roll).catch(() => undefined);
  }

  function setText(next: string): void {
    text.value = next;
    error.value = '';
    // Advantage and disadvantage only apply to a single d20.
    if (!summary.value.modeAllowed) mode.value = 'normal';
  }

  function apply(edit: EditResult): void {
    if (edit.ok) setText(edit.text);
    else error.value = edit.message;
  }

  function addDie(faces: DieFaces): void {
    apply(stepDieText(text.value, faces, 1));
  }

  function stepDie(faces: DieFaces, delta: 1 | -1): void {
    apply(stepDieText(text.value, faces, delta));
  }

  function stepModifier(delta: 1 | -1): void {
    apply(stepModifierText(text.value, delta));
  }

  function setMode(next: RollMode): void {
    if (next === 'normal' || summary.value.modeAllowed) mode.value = next;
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

  function startEdit(favorite: Favorite): void {
    text.value = favorite.expression;
    mode.value = favorite.mode;
    label.value = '';
    error.value = '';
    editingId.value = favorite.id;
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
    summary,
    hydrateLastCustom,
    rememberCustom,
    setText,
    apply,
    addDie,
    stepDie,
    stepModifier,
    setMode,
    clear,
    reset,
    startEdit,
    startAdd,
    takeAddReturn,
  };
});
