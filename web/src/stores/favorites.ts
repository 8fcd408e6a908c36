import { defineStore } from 'pinia';
import { ref } from 'vue';
import { isRecord, isRollMode, isTextList, type RollMode } from './readers';

export interface Favorite {
  id: string;
  name: string;
  expression: string;
  mode: RollMode;
  damage?: string;
  critical?: string;
  shortcut?: string;
}

/** A favourite as the backend stores it, or null for anything else. */
export function readFavorite(value: unknown): Favorite | null {
  if (!isRecord(value)) return null;
  const { id, name, expression, mode } = value;
  if (typeof id !== 'string' || typeof name !== 'string' || typeof expression !== 'string' || !isRollMode(mode)) {
    return null;
  }
  const favorite: Favorite = { id, name, expression, mode };
  for (const key of ['damage', 'critical', 'shortcut'] as const) {
    const extra = value[key];
    if (typeof extra === 'string') favorite[key] = extra;
  }
  return favorite;
}

export const useFavoritesStore = defineStore('favorites', () => {
  const items = ref<Favorite[]>([]);
  const saveFailed = ref(false);
  /** Ids of favourites whose global shortcut is not registered. */
  const unavailable = ref<string[]>([]);

  function hydrate(list: unknown, unavailableIds: unknown): void {
    items.value = Array.isArray(list)
      ? list.map(readFavorite).filter((favorite): favorite is Favorite => favorite !== null)
      : [];
    unavailable.value = isTextList(unavailableIds) ? [...unavailableIds] : [];
  }

  function setUnavailable(ids: string[]): void {
    unavailable.value = [...ids];
  }

  return { items, saveFailed, unavailable, hydrate, setUnavailable };
});
