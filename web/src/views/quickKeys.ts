// The home page's favourite pages and which key presses it answers.

export const FAVORITES_PER_PAGE = 5;

export function pageCount(favorites: number): number {
  return Math.max(1, Math.ceil(favorites / FAVORITES_PER_PAGE));
}

/** The page that holds the favourite at list position `index`. */
export function favoritePage(index: number): number {
  return Math.floor(index / FAVORITES_PER_PAGE);
}

type KeyFacts = Pick<KeyboardEvent, 'key' | 'code' | 'repeat' | 'ctrlKey' | 'altKey' | 'metaKey'>;

/** Shift may be held; Control, Alt and Command may not, nor may the key repeat. */
export function keyCounts(event: KeyFacts): boolean {
  return !event.repeat && !event.ctrlKey && !event.altKey && !event.metaKey;
}

/** −1 for a key that goes back a page, +1 for one that goes forward, else 0. */
export function pageKeyDelta(event: KeyFacts): -1 | 0 | 1 {
  if (event.key === '[' || event.key === 'PageUp' || event.code === 'BracketLeft') return -1;
  if (event.key === ']' || event.key === 'PageDown' || event.code === 'BracketRight') return 1;
  return 0;
}

const NOT_TEXT_INPUTS = ['button', 'checkbox', 'radio', 'range', 'color', 'file', 'submit', 'reset', 'image'];

/** A control that takes typed text, where the page's keys must not act. */
export function isTextEntry(element: Element | null): boolean {
  if (!(element instanceof HTMLElement)) return false;
  if (element.isContentEditable || element instanceof HTMLTextAreaElement || element instanceof HTMLSelectElement) {
    return true;
  }
  return element instanceof HTMLInputElement && !NOT_TEXT_INPUTS.includes(element.type);
}
