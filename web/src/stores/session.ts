// The session store: the interface's state of this page load.
import { defineStore } from 'pinia';
import { computed, ref, shallowRef } from 'vue';
import type { RollResult } from '../roll/rollTypes';
import type { PageName } from '../frame/pages';

export const useSessionStore = defineStore('session', () => {
  // Roll side. Only the last result is kept; results are never changed after they are stored.
  const last = shallowRef<RollResult | null>(null);
  /** Numbers the rolls of this page load; the new value identifies a roll everywhere. */
  const rollCount = ref(0);
  const rollsInProgress = ref(0);
  const rolling = computed(() => rollsInProgress.value > 0);

  function beginRoll(): void {
    rollsInProgress.value += 1;
  }
  /** The result first, then the count, so that whatever reacts to the count reads the result. */
  function storeRoll(result: RollResult): void {
    last.value = result;
    rollCount.value += 1;
  }
  function endRoll(): void {
    rollsInProgress.value -= 1;
  }

  // Navigation side: the page on screen, the back stack, requests and announcements.
  const view = ref<PageName>('quick');
  const history = ref<PageName[]>([]);
  /** The page that the last `back` left; null after `go` and `home`. */
  const returnedFrom = ref<PageName | null>(null);
  const favoritesPage = ref(0);
  const showFavoriteHint = ref(false);
  /** `count` grows with every announcement, so that one text can be announced twice. */
  const spoken = ref({ text: '', count: 0 });
  const favoriteRequest = ref<{ id: string; count: number } | null>(null);
  const rollRequest = ref<{ expression: string; count: number } | null>(null);
  const linkNotUnderstood = ref(false);
  const recordingShortcut = ref(false);
  const favoriteFormOpen = ref(false);

  // The page is set last, so that whatever watches it sees the stack and returnedFrom settled.
  function go(page: PageName): void {
    history.value.push(view.value);
    returnedFrom.value = null;
    view.value = page;
  }
  function back(): void {
    returnedFrom.value = view.value;
    view.value = history.value.pop() ?? 'quick';
  }
  function home(): void {
    history.value = [];
    returnedFrom.value = null;
    view.value = 'quick';
  }
  function requestFavoriteRoll(id: string): void {
    favoriteRequest.value = { id, count: (favoriteRequest.value?.count ?? 0) + 1 };
  }
  function requestRoll(expression: string): void {
    rollRequest.value = { expression, count: (rollRequest.value?.count ?? 0) + 1 };
  }
  function say(text: string): void {
    spoken.value = { text, count: spoken.value.count + 1 };
  }

  return {
    last,
    rollCount,
    rollsInProgress,
    rolling,
    beginRoll,
    storeRoll,
    endRoll,
    view,
    history,
    returnedFrom,
    favoritesPage,
    showFavoriteHint,
    spoken,
    favoriteRequest,
    rollRequest,
    linkNotUnderstood,
    recordingShortcut,
    favoriteFormOpen,
    go,
    back,
    home,
    requestFavoriteRoll,
    requestRoll,
    say,
  };
});
