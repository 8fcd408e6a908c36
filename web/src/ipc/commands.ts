// One typed function per backend command.
import type { LastCustom } from '../stores/builder';
import type { Favorite } from '../stores/favorites';
import { readShortcutStatus, type ShortcutStatus } from '../stores/settings';
import { invoke } from './index';

// Favourites and the builder

/** Replaces the stored list; replies the ids of favourites whose shortcut is not registered. */
export function saveFavorites(favorites: readonly Favorite[]): Promise<unknown> {
  return invoke<unknown>('save_favorites', { favorites });
}

export async function saveLastCustom(roll: LastCustom): Promise<void> {
  await invoke<unknown>('save_last_custom', { roll });
}

/** Whether `accelerator` could be the shortcut of favourite `id` (empty for one not saved yet). */
export async function checkFavoriteShortcut(id: string, accelerator: string): Promise<ShortcutStatus> {
  const reply = readShortcutStatus(await invoke<unknown>('check_favorite_shortcut', { id, accelerator }));
  if (reply === null) throw new Error('check_favorite_shortcut replied no shortcut status');
  return reply;
}
