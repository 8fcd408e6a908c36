import { defineStore } from 'pinia';
import { ref } from 'vue';
import { saveFavorites, type Favorite } from '../ipc/commands';
import { isRecord, isRollMode, isTextList } from './readers';

export type { Favorite };

/** A favourite as the form makes it, before the store gives it an id. */
export type NewFavorite = Omit<Favorite, 'id'>;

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

function withId(id: string, favorite: NewFavorite): Favorite {
  const stored: Favorite = { id, name: favorite.name, expression: favorite.expression, mode: favorite.mode };
  for (const key of ['damage', 'critical', 'shortcut'] as const) {
    const extra = favorite[key];
    if (extra !== undefined) stored[key] = extra;
  }
  return stored;
}

export const useFavoritesStore = defineStore('favorites', () => {
  const items = ref<Favorite[]>([]);
  const saveFailed = ref(false);
  /** Ids of favourites whose global shortcut is not registered. */
  const unavailable = ref<string[]>([]);

  // At most one save_favorites in flight; changes meanwhile ask for one more, of the list as it then is.
  let writing: Promise<void> | null = null;
  let rerun = false;

  function hydrate(list: unknown, unavailableIds: unknown): void {
    items.value = Array.isArray(list)
      ? list.map(readFavorite).filter((favorite): favorite is Favorite => favorite !== null)
      : [];
    unavailable.value = isTextList(unavailableIds) ? [...unavailableIds] : [];
  }

  function setUnavailable(ids: string[]): void {
    unavailable.value = [...ids];
  }

  async function writeLoop(): Promise<void> {
    try {
      do {
        rerun = false;
        try {
          const reply = await saveFavorites(items.value.map((favorite) => ({ ...favorite })));
          saveFailed.value = false;
          if (isTextList(reply)) unavailable.value = [...reply];
        } catch {
          saveFailed.value = true;
        }
      } while (rerun);
    } finally {
      // Forgotten in the same step that saw no rerun, so no change can fall between the two.
      writing = null;
    }
  }

  function persist(): Promise<void> {
    if (writing) {
      rerun = true;
      return writing;
    }
    writing = writeLoop();
    return writing;
  }

  function add(favorite: NewFavorite): Favorite {
    const stored = withId(crypto.randomUUID(), favorite);
    items.value.push(stored);
    void persist();
    return stored;
  }

  /** Fields absent from `favorite` are gone from the stored entry. */
  function update(id: string, favorite: NewFavorite): Favorite | null {
    const at = items.value.findIndex((entry) => entry.id === id);
    if (at < 0) return null;
    const stored = withId(id, favorite);
    items.value[at] = stored;
    void persist();
    return stored;
  }

  function remove(id: string): void {
    const at = items.value.findIndex((entry) => entry.id === id);
    if (at < 0) return;
    items.value.splice(at, 1);
    void persist();
  }

  /** Moves the favourite to `target`, clamped to the list without it. */
  function move(id: string, target: number): void {
    const at = items.value.findIndex((entry) => entry.id === id);
    if (at < 0) return;
    const [entry] = items.value.splice(at, 1);
    const to = Math.max(0, Math.min(Math.trunc(target), items.value.length));
    items.value.splice(to, 0, entry!);
    void persist();
  }

  return { items, saveFailed, unavailable, hydrate, setUnavailable, persist, add, update, remove, move };
});
