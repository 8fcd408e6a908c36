// The home page's keys: the pager's, 1 to 5 for the favourites shown, and the card's D, C and R.
import { useSessionStore } from '../stores/session';
import { isTextEntry, keyCounts, pageKeyDelta } from '../views/quickKeys';
import { useDocumentListener } from './useDocumentListener';

export interface QuickKeyActions {
  /** Whether there is a page `delta` away from the one shown. */
  canTurn(delta: -1 | 1): boolean;
  turn(delta: -1 | 1): void;
  /** `position` counts the favourites shown from 1. */
  rollFavorite(position: number): void;
  followUp(): void;
  copy(): void;
  reroll(): void;
}

export function useQuickKeys(actions: QuickKeyActions): void {
  const session = useSessionStore();
  useDocumentListener('keydown', (event) => {
    if (session.view !== 'quick' || !keyCounts(event) || isTextEntry(document.activeElement)) return;
    const delta = pageKeyDelta(event);
    if (delta !== 0) {
      // A key past the last page is left to the browser.
      if (!actions.canTurn(delta)) return;
      event.preventDefault();
      actions.turn(delta);
      return;
    }
    if (/^[1-5]$/.test(event.key)) {
      actions.rollFavorite(Number(event.key));
      return;
    }
    switch (event.key.toLowerCase()) {
      case 'd':
        actions.followUp();
        break;
      case 'c':
        actions.copy();
        break;
      case 'r':
        actions.reroll();
        break;
    }
  });
}
