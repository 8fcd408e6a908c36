import { afterEach, beforeEach, describe, expect, it } from 'vitest';
import { flushPromises, mount, type VueWrapper } from '@vue/test-utils';
import { createPinia, setActivePinia } from 'pinia';
import FavoriteForm from './FavoriteForm.vue';
import { createFakeBridge, favoriteCommands, setBridge, type FakeHandler } from '../ipc/fake';
import { useFavoritesStore, type Favorite } from '../stores/favorites';
import { useSessionStore } from '../stores/session';

const ATTACK: Favorite = {
  id: 'atk',
  name: 'Attack',
  expression: '1d20+5',
  mode: 'normal',
  damage: '1d8',
  shortcut: 'Control+Alt+1',
};

let wrapper: VueWrapper | null = null;

function form(props: { expression: string; editing?: Favorite | null }, handlers: Record<string, FakeHandler> = {}) {
  const bridge = createFakeBridge({ ...favoriteCommands(), ...handlers });
  setBridge(bridge);
  wrapper = mount(FavoriteForm, { props: { mode: 'normal', editing: null, ...props }, attachTo: document.body });
  return { view: wrapper, bridge };
}

/** Records an accelerator through the recorder, as its key press would. */
async function record(view: VueWrapper, accelerator: string): Promise<void> {
  view.findComponent({ name: 'ShortcutRecorder' }).vm.$emit('record', accelerator);
  await flushPromises();
}

const save = (view: VueWrapper) => (view.vm as unknown as { save(): void }).save();

beforeEach(() => setActivePinia(createPinia()));
afterEach(() => {
  wrapper?.unmount();
  wrapper = null;
  setBridge(null);
});

describe('FavoriteForm', () => {
  it('marks the form open while it exists and focuses the name', () => {
    const { view } = form({ expression: '2d6' });
    expect(useSessionStore().favoriteFormOpen).toBe(true);
    expect(document.activeElement).toBe(view.get('#favorite-name').element);
    expect(view.find('#favorite-critical').exists()).toBe(false);
    view.unmount();
    wrapper = null;
    expect(useSessionStore().favoriteFormOpen).toBe(false);
  });

  it('saves a sixth favourite onto the second home page', async () => {
    const favorites = useFavoritesStore();
    favorites.hydrate(
      Array.from({ length: 5 }, (_, i) => ({ id: `f${i}`, name: `F${i}`, expression: '1d6', mode: 'normal' })),
      [],
    );
    const { view, bridge } = form({ expression: '1d20+2' });
    await view.get('#favorite-name').setValue('Perception');
    save(view);
    const saved = view.emitted('saved')![0]![0] as Favorite;
    expect(saved).toMatchObject({ name: 'Perception', expression: '1d20+2', mode: 'normal' });
    expect(view.emitted('problem')).toEqual([['']]);
    expect(useSessionStore().favoritesPage).toBe(1);
    await flushPromises();
    expect(bridge.calls.filter((c) => c.name === 'save_favorites')).toHaveLength(1);
  });

  it('sends a problem, and saves nothing, while the form is wrong', () => {
    const { view } = form({ expression: '1d20+5' });
    save(view);
    expect(view.emitted('problem')).toEqual([['Give this favorite a name.']]);
    expect(view.emitted('saved')).toBeUndefined();
    expect(useFavoritesStore().items).toEqual([]);
  });

  it('editing starts from the favourite and replaces it', async () => {
    useFavoritesStore().hydrate([ATTACK], []);
    const { view } = form({ expression: '1d20+6', editing: ATTACK });
    expect(view.get('button[type="submit"]').text()).toBe('Save changes');
    expect((view.get('#favorite-damage').element as HTMLInputElement).value).toBe('1d8');
    await view.get('#favorite-damage').setValue('');
    save(view);
    expect(useFavoritesStore().items).toEqual([
      { id: 'atk', name: 'Attack', expression: '1d20+6', mode: 'normal', shortcut: 'Control+Alt+1' },
    ]);
  });
});

describe('the favourite shortcut', () => {
  it('takes a registered accelerator, checked for the edited favourite', async () => {
    useFavoritesStore().hydrate([ATTACK], []);
    const { view, bridge } = form({ expression: '1d20+5', editing: ATTACK });
    await record(view, 'Control+Alt+2');
    expect(bridge.calls[bridge.calls.length - 1]).toMatchObject({
      name: 'check_favorite_shortcut',
      args: { id: 'atk', accelerator: 'Control+Alt+2' },
    });
    expect(view.get('kbd').text()).toBe('Control+Alt+2');
    expect(view.get('.shortcut-message').text()).toBe('');
  });

  it.each([
    [
      'a conflict while the edited favourite keeps its own shortcut',
      ATTACK,
      [],
      () => ({ kind: 'conflict', accelerator: 'Control+Alt+P' }),
      'Control+Alt+P is in use by another app. Your previous shortcut still works.',
    ],
    [
      'a conflict when the old shortcut is itself unavailable',
      ATTACK,
      ['atk'],
      () => ({ kind: 'conflict', accelerator: 'Control+Alt+P' }),
      'Control+Alt+P is in use by another app.',
    ],
    [
      'a failed check, as an invalid accelerator',
      null,
      [],
      () => {
        throw new Error('internal');
      },
      "That shortcut can't be used.",
    ],
    ['a reply of another shape, as a failure', null, [], () => 'nonsense', "That shortcut can't be used."],
  ])('%s keeps the shortcut and tells why', async (_, editing, unavailable, check, message) => {
    useFavoritesStore().hydrate(editing ? [editing] : [], unavailable);
    const { view } = form({ expression: '1d20', editing }, { check_favorite_shortcut: check });
    await record(view, 'Control+Alt+P');
    expect(view.get('.shortcut-message').text()).toBe(message);
    expect(view.find('kbd').exists() ? view.get('kbd').text() : '').toBe(editing?.shortcut ?? '');
  });

  it('a new favourite is checked with the empty id; Clear empties it and focuses the recorder', async () => {
    const { view, bridge } = form({ expression: '2d6' });
    await record(view, 'Control+Alt+3');
    expect(bridge.calls[bridge.calls.length - 1]!.args).toEqual({ id: '', accelerator: 'Control+Alt+3' });
    const clear = view.get('button[aria-label="Clear shortcut"]');
    await clear.trigger('click');
    await flushPromises();
    expect(view.find('kbd').exists()).toBe(false);
    expect(view.find('button[aria-label="Clear shortcut"]').exists()).toBe(false);
    expect(document.activeElement).toBe(view.get('button[aria-label="Set shortcut"]').element);
  });

  it('shows the limit note after twenty favourites with shortcuts', async () => {
    useFavoritesStore().hydrate(
      Array.from({ length: 20 }, (_, i) => ({
        id: `f${i}`,
        name: `F${i}`,
        expression: '1d6',
        mode: 'normal',
        shortcut: `Alt+F${i + 1}`,
      })),
      [],
    );
    const { view } = form({ expression: '2d6' });
    expect(view.get('.limit-note').text()).toBe('');
    await record(view, 'Control+Alt+3');
    expect(view.get('.limit-note').text()).toBe(
      'Only the first 20 favorites with a shortcut keep theirs. This one would not work until another is cleared.',
    );
  });
});
