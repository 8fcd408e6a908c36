import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { flushPromises, mount, type VueWrapper } from '@vue/test-utils';
import { createPinia, setActivePinia } from 'pinia';
import { nextTick } from 'vue';
import QuickView from './QuickView.vue';
import { createFakeBridge, setBridge } from '../ipc/fake';
import { performRoll } from '../composables/performRoll';
import { useBuilderStore } from '../stores/builder';
import { useDiceStore } from '../stores/dice';
import { useFavoritesStore, type Favorite } from '../stores/favorites';
import { useSessionStore } from '../stores/session';

const dice = vi.hoisted(() => ({ faces: [] as number[] }));
vi.mock('../roll/dieSource', async (importOriginal) => {
  const real = await importOriginal<typeof import('../roll/dieSource')>();
  const source = real.createDieSource(() => {
    const face = dice.faces.shift();
    if (face === undefined) throw new Error('no scripted face left');
    return face - 1;
  });
  return { ...real, defaultDieSource: () => source };
});

const LONGSWORD: Favorite = {
  id: 'seed-longsword',
  name: 'Longsword',
  expression: '1d20+5',
  mode: 'normal',
  damage: '1d8+3',
  critical: '2d8+3',
};

function numbered(count: number): Favorite[] {
  return Array.from({ length: count }, (_, i) => ({
    id: `f${i + 1}`,
    name: `Fav ${i + 1}`,
    expression: `1d6+${i + 1}`,
    mode: 'normal',
  }));
}

let wrapper: VueWrapper | null = null;

function page(favorites: Favorite[], unavailable: string[] = []) {
  setBridge(createFakeBridge());
  useFavoritesStore().hydrate(favorites, unavailable);
  wrapper = mount(QuickView, { attachTo: document.body });
  return wrapper;
}

function key(key: string, init: KeyboardEventInit = {}): KeyboardEvent {
  const event = new KeyboardEvent('keydown', { key, bubbles: true, cancelable: true, ...init });
  (document.activeElement ?? document.body).dispatchEvent(event);
  return event;
}

const rowNames = (view: VueWrapper) => view.findAll('.favorite-name').map((name) => name.text());
const title = (view: VueWrapper) => view.find('.result-title');

beforeEach(() => {
  setActivePinia(createPinia());
  dice.faces.length = 0;
});

afterEach(() => {
  wrapper?.unmount();
  wrapper = null;
  setBridge(null);
});

describe('quick dice', () => {
  it('rolls 1dF unnamed in normal mode for each of the seven dice', async () => {
    const view = page([]);
    const buttons = view.findAll('.die-button');
    expect(buttons.map((b) => b.attributes('aria-label'))).toEqual([
      'Roll d4',
      'Roll d6',
      'Roll d8',
      'Roll d10',
      'Roll d12',
      'Roll d20',
      'Roll d100',
    ]);
    dice.faces.push(42);
    await buttons[6]!.trigger('click');
    await flushPromises();
    const last = useSessionStore().last!;
    expect(last.action).toEqual({ name: '', expression: '1d100', mode: 'normal' });
    expect(title(view).text()).toBe('1d100');
  });
});

describe('favourites', () => {
  it('pages eleven favourites five at a time; keys 1 to 5 roll on the current page', async () => {
    const view = page(numbered(11));
    expect(rowNames(view)).toEqual(['Fav 1', 'Fav 2', 'Fav 3', 'Fav 4', 'Fav 5']);
    expect(view.get('.page-number').text()).toBe('Page 1 of 3');
    expect(view.get('[aria-label="Previous page"]').attributes('disabled')).toBeDefined();

    key(']');
    key(']');
    await flushPromises();
    expect(rowNames(view)).toEqual(['Fav 11']);
    expect(useSessionStore().spoken.text).toBe('Favorites, page 3 of 3');

    const past = key(']');
    expect(past.defaultPrevented).toBe(false);
    key('2');
    await flushPromises();
    expect(useSessionStore().last).toBeNull();
    dice.faces.push(3);
    key('1');
    await flushPromises();
    expect(title(view).text()).toBe('Fav 11');
  });

  it('answers PageUp, PageDown and the bracket keys by their physical key too', async () => {
    const view = page(numbered(6));
    const forward = key('PageDown');
    expect(forward.defaultPrevented).toBe(true);
    await flushPromises();
    expect(view.get('.page-number').text()).toBe('Page 2 of 2');
    key('{', { code: 'BracketLeft', shiftKey: true });
    await flushPromises();
    expect(view.get('.page-number').text()).toBe('Page 1 of 2');
  });

  it.each<[string, KeyboardEventInit]>([
    ['Control', { ctrlKey: true }],
    ['Alt', { altKey: true }],
    ['Command', { metaKey: true }],
    ['a repeat', { repeat: true }],
  ])('ignores keys with %s', async (_, init) => {
    const view = page(numbered(6));
    const event = key(']', init);
    dice.faces.push(1);
    key('1', init);
    await flushPromises();
    expect(event.defaultPrevented).toBe(false);
    expect(view.get('.page-number').text()).toBe('Page 1 of 2');
    expect(useSessionStore().last).toBeNull();
  });

  it('ignores keys typed into a text field', async () => {
    page([LONGSWORD]);
    const input = document.createElement('input');
    document.body.append(input);
    input.focus();
    dice.faces.push(5);
    key('1');
    await flushPromises();
    expect(useSessionStore().last).toBeNull();
    input.remove();
  });

  it('keeps the focus on the same row position when the page changes', async () => {
    const view = page(numbered(7));
    (view.findAll('.favorite-main')[3]!.element as HTMLElement).focus();
    key(']');
    await flushPromises();
    // Page 2 has two rows: the focus goes to the last one.
    expect(document.activeElement?.getAttribute('aria-label')).toBe('Roll Fav 7');
  });

  it('moves the focus from Next to Previous when Next becomes disabled', async () => {
    const view = page(numbered(6));
    const next = view.get('[aria-label="Next page"]');
    (next.element as HTMLElement).focus();
    await next.trigger('click');
    await flushPromises();
    expect(document.activeElement?.getAttribute('aria-label')).toBe('Previous page');
  });

  it('clamps and stores back a page that no longer exists', async () => {
    const session = useSessionStore();
    session.favoritesPage = 2;
    const view = page(numbered(7));
    await nextTick();
    expect(session.favoritesPage).toBe(1);
    expect(view.get('.page-number').text()).toBe('Page 2 of 2');
  });

  it('rolls a favourite with its mode, damage and critical; Adv and Dis only for a single d20', async () => {
    const view = page([
      LONGSWORD,
      { id: 'b', name: 'Keep', expression: '2d20kh1', mode: 'normal' },
      { id: 'c', name: 'Mixed', expression: '1d20+1d4', mode: 'normal' },
      { id: 'd', name: 'Sneak', expression: '1d20+7', mode: 'disadvantage' },
    ]);
    const rows = view.findAll('.favorite-row');
    expect(rows.map((row) => row.findAll('.mode-button').length)).toEqual([2, 0, 0, 2]);
    expect(rows[3]!.get('.favorite-formula').text()).toBe('1d20 + 7 · Dis');
    expect(rows[3]!.get('.favorite-main').attributes('aria-label')).toBe('Roll Sneak with disadvantage');

    dice.faces.push(4, 16);
    await rows[0]!.get('[aria-label="Roll Longsword with advantage"]').trigger('click');
    await flushPromises();
    expect(useSessionStore().last!.action).toEqual({
      name: 'Longsword',
      expression: '1d20+5',
      mode: 'advantage',
      damage: '1d8+3',
      critical: '2d8+3',
    });
    expect(useSessionStore().last!.total).toBe(21);
  });

  it('shows a shortcut only when it is registered', () => {
    const view = page(
      [
        { ...LONGSWORD, shortcut: 'Control+Alt+Up' },
        { id: 'x', name: 'Lost', expression: '1d6', mode: 'normal', shortcut: 'Alt+1' },
      ],
      ['x'],
    );
    const [kept, lost] = view.findAll('.favorite-main');
    expect(kept!.attributes('title')).toBe('Shortcut: Control+Alt+Up');
    expect(kept!.attributes('aria-keyshortcuts')).toBe('1 Control+Alt+ArrowUp');
    expect(lost!.attributes('title')).toBeUndefined();
    expect(lost!.attributes('aria-keyshortcuts')).toBe('2');
  });

  it('tells an empty list how to begin', () => {
    expect(page([]).text()).toContain('No favorites yet. Press Add to make one.');
  });

  it('shows the problem of a favourite that does not parse, and clears it at the next roll', async () => {
    const view = page([{ id: 'bad', name: 'Broken', expression: '2d7', mode: 'normal' }]);
    expect(view.get('.favorite-formula').text()).toBe('2d7');
    await view.get('.favorite-main').trigger('click');
    await flushPromises();
    expect(view.get('[role="alert"]').text()).toBe('Use d2, d3, d4, d6, d8, d10, d12, d20 or d100.');
    dice.faces.push(1);
    await view.get('[aria-label="Roll d4"]').trigger('click');
    await flushPromises();
    expect(view.find('[role="alert"]').exists()).toBe(false);
  });
});

describe('the card keys', () => {
  it('after Longsword, d rolls its damage under the name Longsword damage; r rerolls; c copies', async () => {
    const bridge = createFakeBridge();
    const view = page([LONGSWORD]);
    setBridge(bridge);
    dice.faces.push(12);
    key('1');
    await flushPromises();
    dice.faces.push(6);
    key('D', { shiftKey: true });
    await flushPromises();
    const session = useSessionStore();
    expect(session.last!.action).toEqual({ name: 'Longsword damage', expression: '1d8+3', mode: 'normal' });
    expect(title(view).text()).toBe('Longsword damage');
    // A damage roll has no follow-up of its own.
    key('d');
    await flushPromises();
    expect(session.rollCount).toBe(2);

    dice.faces.push(2);
    key('r');
    await flushPromises();
    expect(session.rollCount).toBe(3);
    expect(session.last!.total).toBe(5);

    key('c');
    await flushPromises();
    expect(
      bridge.calls
        .filter((call) => call.name === 'plugin:clipboard-manager|write_text')
        .map((call) => call.args['text']),
    ).toEqual(['Longsword damage (1d8+3): 5  [2] + 3']);
  });

  it('rolls critical damage after a natural twenty', async () => {
    page([LONGSWORD]);
    dice.faces.push(20, 3, 4);
    key('1');
    await flushPromises();
    key('d');
    await flushPromises();
    expect(useSessionStore().last!.action.name).toBe('Longsword critical damage');
    expect(useSessionStore().last!.total).toBe(10);
  });
});

describe('the last custom roll', () => {
  it('rolls it again, written with its name and mode', async () => {
    setActivePinia(createPinia());
    useBuilderStore().hydrateLastCustom({ name: 'Stealth check', expression: '1d20+4', mode: 'advantage' });
    const view = page([]);
    const again = view.get('.last-custom');
    expect(again.text()).toBe('Roll Stealth check · Adv');
    expect(again.attributes('aria-label')).toBe(
      'Roll your last custom roll again: Stealth check, 1d20+4, with advantage',
    );
    expect(again.attributes('title')).toBe('Roll again: Stealth check, 1d20+4, with advantage');
    dice.faces.push(3, 18);
    await again.trigger('click');
    await flushPromises();
    expect(useSessionStore().last!.action).toEqual({ name: 'Stealth check', expression: '1d20+4', mode: 'advantage' });
  });

  it.each([
    ['disadvantage', ' · Dis'],
    ['advantage', ' · Adv'],
    ['normal', null],
  ] as const)('sets a long name apart from the mode word it must not hide (%s)', (mode, word) => {
    useBuilderStore().hydrateLastCustom({ name: 'Sneak attack on the goblin chieftain', expression: '1d20+4', mode });
    const again = page([]).get('.last-custom');
    expect(again.get('.last-custom-name').text()).toBe('Roll Sneak attack on the goblin chieftain');
    const shownWord = again.find('.last-custom-mode');
    expect(shownWord.exists() ? shownWord.element.textContent : null).toBe(word);
  });

  it('uses the expression when the roll has no name', () => {
    useBuilderStore().hydrateLastCustom({ name: '', expression: '3d6', mode: 'normal' });
    const again = page([]).get('.last-custom');
    expect(again.text()).toBe('Roll 3d6');
    expect(again.attributes('aria-label')).toBe('Roll your last custom roll again: 3d6');
  });

  it('is absent without one', () => {
    expect(page([]).find('.last-custom').exists()).toBe(false);
  });
});

describe('requests from the frame', () => {
  it('takes a favourite request and a roll request, clearing each first', async () => {
    const session = useSessionStore();
    dice.faces.push(8);
    session.requestFavoriteRoll('seed-longsword');
    const view = page([LONGSWORD]);
    await flushPromises();
    expect(session.favoriteRequest).toBeNull();
    expect(title(view).text()).toBe('Longsword');

    dice.faces.push(1, 1);
    session.requestRoll('2d6');
    await flushPromises();
    expect(session.rollRequest).toBeNull();
    expect(session.last!.action).toEqual({ name: '', expression: '2d6', mode: 'normal' });

    session.requestFavoriteRoll('removed');
    await flushPromises();
    expect(session.favoriteRequest).toBeNull();
    expect(session.rollCount).toBe(2);
  });
});

describe('scrolling the card into view', () => {
  function scrolls() {
    const scrolled: (ScrollIntoViewOptions | boolean | undefined)[] = [];
    const spy = vi.fn(function (this: Element, options?: ScrollIntoViewOptions | boolean) {
      if (this.querySelector('.last-roll')) scrolled.push(options);
    });
    Object.defineProperty(HTMLElement.prototype, 'scrollIntoView', { value: spy, configurable: true, writable: true });
    return scrolled;
  }

  afterEach(() => {
    delete (HTMLElement.prototype as Partial<HTMLElement>).scrollIntoView;
  });

  it.each<[string, (view: VueWrapper) => Promise<void>, number]>([
    [
      'after a roll',
      async (view) => {
        dice.faces.push(4);
        await view.findAll('.die-button')[0]!.trigger('click');
      },
      1,
    ],
    [
      'not after a refused roll',
      async () => {
        key('1');
      },
      0,
    ],
    [
      'when the dice tray becomes visible',
      async () => {
        useDiceStore().plan = { pieces: [{ faces: 6, value: 3, dimmed: false, part: null }], more: 0, seed: 1 };
      },
      1,
    ],
  ])('%s', async (_, act, times) => {
    const scrolled = scrolls();
    const view = page([{ id: 'bad', name: 'Bad', expression: '1d7', mode: 'normal' }]);
    await flushPromises();
    expect(scrolled).toEqual([]);
    await act(view);
    await flushPromises();
    expect(scrolled).toEqual(Array(times).fill({ block: 'nearest' }));
  });

  it('on arrival when a last result exists', async () => {
    const scrolled = scrolls();
    dice.faces.push(4);
    page([]);
    await flushPromises();
    expect(scrolled).toEqual([]);
    wrapper?.unmount();
    dice.faces.push(2);
    await performRoll({ name: '', expression: '1d6', mode: 'normal' });
    wrapper = mount(QuickView, { attachTo: document.body });
    await flushPromises();
    expect(scrolled).toEqual([{ block: 'nearest' }]);
  });
});

describe('the favourites tip', () => {
  it.each<[string, Favorite[], boolean, boolean]>([
    ['first run with the starter favourites', [LONGSWORD, ...numbered(2)], true, true],
    ['a later run', [LONGSWORD], false, false],
    ['four favourites', [LONGSWORD, ...numbered(3)], true, false],
    ['Longsword renamed', [{ ...LONGSWORD, name: 'Greatsword' }], true, false],
    ['Longsword without damage', [{ ...LONGSWORD, damage: undefined } as unknown as Favorite], true, false],
  ])('%s', (_, favorites, hint, shown) => {
    useSessionStore().showFavoriteHint = hint;
    const tip = page(favorites).find('.favorites-tip');
    expect(tip.exists()).toBe(shown);
    if (shown) {
      expect(tip.text()).toMatch(/^Try Longsword, then press D for damage.\s*Choose Manage to edit your favorites./);
    }
  });

  it('is dismissed for good, with the focus on the first favourite', async () => {
    const session = useSessionStore();
    session.showFavoriteHint = true;
    const view = page([LONGSWORD]);
    await view.get('[aria-label="Dismiss favorites tip"]').trigger('click');
    await flushPromises();
    expect(session.showFavoriteHint).toBe(false);
    expect(view.find('.favorites-tip').exists()).toBe(false);
    expect(document.activeElement?.getAttribute('aria-label')).toBe('Roll Longsword');
  });
});

describe('returning from the builder', () => {
  it('puts the focus on Add after a cancelled add', async () => {
    const builder = useBuilderStore();
    builder.addReturn = 'cancelled';
    useSessionStore().returnedFrom = 'builder';
    page([LONGSWORD]);
    await flushPromises();
    expect(document.activeElement?.getAttribute('aria-label')).toBe('Add favorite');
    expect(builder.addReturn).toBeNull();
  });

  it('shows the page of a saved sixth favourite with the focus on it', async () => {
    useBuilderStore().addReturn = { saved: 'f6' };
    useSessionStore().returnedFrom = 'builder';
    const view = page(numbered(6));
    await flushPromises();
    expect(view.get('.page-number').text()).toBe('Page 2 of 2');
    expect(document.activeElement?.getAttribute('aria-label')).toBe('Roll Fav 6');
  });

  it('does nothing when another page was left', async () => {
    const builder = useBuilderStore();
    builder.addReturn = 'cancelled';
    useSessionStore().returnedFrom = 'settings';
    page([LONGSWORD]);
    await flushPromises();
    expect(builder.addReturn).toBe('cancelled');
  });
});
