// The home page's favourites, five to a page, and turning the pages.
import { computed, nextTick, watch, type ComputedRef } from 'vue';
import { useFavoritesStore, type Favorite } from '../stores/favorites';
import { useSessionStore } from '../stores/session';
import { FAVORITES_PER_PAGE, favoritePage, pageCount } from '../views/quickKeys';

export interface FavoritePages {
  pages: ComputedRef<number>;
  /** The page shown, counted from 0. */
  page: ComputedRef<number>;
  shown: ComputedRef<Favorite[]>;
  canTurn(delta: -1 | 1): boolean;
  /**
   * Turns the page and announces it. `keepFocus` is called before the change and returns what
   * moves the focus once the new page is on screen.
   */
  turn(delta: -1 | 1, keepFocus: () => () => void): Promise<void>;
  /** Shows the page that holds the favourite at list position `index`. */
  showPageOf(index: number): void;
}

export function useFavoritePages(): FavoritePages {
  const session = useSessionStore();
  const favorites = useFavoritesStore();

  const pages = computed(() => pageCount(favorites.items.length));
  const page = computed(() => Math.min(session.favoritesPage, pages.value - 1));
  const shown = computed(() =>
    favorites.items.slice(page.value * FAVORITES_PER_PAGE, (page.value + 1) * FAVORITES_PER_PAGE),
  );

  // A page that no longer exists is stored back as the last one.
  watch(
    page,
    (clamped) => {
      if (clamped !== session.favoritesPage) session.favoritesPage = clamped;
    },
    { immediate: true },
  );

  function canTurn(delta: -1 | 1): boolean {
    const target = page.value + delta;
    return target >= 0 && target < pages.value;
  }

  async function turn(delta: -1 | 1, keepFocus: () => () => void): Promise<void> {
    if (!canTurn(delta)) return;
    const target = page.value + delta;
    const moveFocus = keepFocus();
    session.favoritesPage = target;
    session.say(`Favorites, page ${target + 1} of ${pages.value}`);
    await nextTick();
    moveFocus();
  }

  function showPageOf(index: number): void {
    session.favoritesPage = favoritePage(index);
  }

  return { pages, page, shown, canTurn, turn, showPageOf };
}
