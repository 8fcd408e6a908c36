// Takes a roll that a favourite's shortcut or a link asked for, and hands it to the home page.
import { nextTick } from 'vue';
import * as commands from '../ipc/commands';
import { useFavoritesStore } from '../stores/favorites';
import { useSessionStore } from '../stores/session';
import { useSettingsStore } from '../stores/settings';

/** Hands a request over to the home page, which takes it once it is on screen. */
async function handOver(request: () => unknown, current: () => unknown, clear: () => void): Promise<void> {
  request();
  const given = current();
  await nextTick();
  // A request that nobody took is never taken later.
  if (current() === given) clear();
}

/** Returns the function that asks the backend for the pending roll and carries it out. */
export function usePendingRoll(): () => Promise<void> {
  const session = useSessionStore();
  const settings = useSettingsStore();
  const favorites = useFavoritesStore();

  return async function takePendingRoll(): Promise<void> {
    // A failed take is like no request.
    const request = await commands.takePendingRoll().catch(() => null);
    if (!request) return;
    const fromShortcut = request.kind === 'favorite' && request.source === 'shortcut';
    if (!fromShortcut && !settings.allowLinks) return;
    if (request.kind === 'not_understood') {
      // Off, then on after an update, so that the status line is announced again.
      session.linkNotUnderstood = false;
      await nextTick();
      session.linkNotUnderstood = true;
      return;
    }
    if (request.kind === 'favorite' && !favorites.items.some((favorite) => favorite.id === request.id)) return;
    if (session.recordingShortcut || session.favoriteFormOpen) return;
    if (session.view !== 'quick') session.home();
    if (request.kind === 'favorite') {
      await handOver(
        () => session.requestFavoriteRoll(request.id),
        () => session.favoriteRequest,
        () => (session.favoriteRequest = null),
      );
    } else {
      await handOver(
        () => session.requestRoll(request.expression),
        () => session.rollRequest,
        () => (session.rollRequest = null),
      );
    }
  };
}
