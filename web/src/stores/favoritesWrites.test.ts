import { afterEach, beforeEach, describe, expect, it } from 'vitest';
import { flushPromises } from '@vue/test-utils';
import { createPinia, setActivePinia } from 'pinia';
import { createFakeBridge, setBridge, type FakeCall } from '../ipc/fake';
import { useFavoritesStore, type Favorite } from './favorites';

const A: Favorite = { id: 'a', name: 'A', expression: '1d6', mode: 'normal' };
const B: Favorite = {
  id: 'b',
  name: 'B',
  expression: '1d20+5',
  mode: 'advantage',
  damage: '1d8',
  shortcut: 'Control+Alt+1',
};
const C: Favorite = { id: 'c', name: 'C', expression: '2d6', mode: 'normal' };

/** A backend whose saves wait until the test answers them, one by one. */
function heldSaves() {
  const pending: { call: FakeCall; answer: (reply: unknown) => void; fail: () => void }[] = [];
  const bridge = createFakeBridge({
    save_favorites: (call) =>
      new Promise((resolve, reject) =>
        pending.push({ call, answer: resolve, fail: () => reject(new Error('disk full')) }),
      ),
  });
  setBridge(bridge);
  const sentIds = () => pending.map(({ call }) => (call.args['favorites'] as Favorite[]).map((f) => f.id));
  return { pending, sentIds };
}

beforeEach(() => setActivePinia(createPinia()));
afterEach(() => setBridge(null));

describe('favourites writes', () => {
  it('changes during a write cause exactly one more write, of the list after all of them', async () => {
    const backend = heldSaves();
    const favorites = useFavoritesStore();
    favorites.hydrate([A, B, C], []);
    favorites.move('c', 0);
    await flushPromises();
    expect(backend.sentIds()).toEqual([['c', 'a', 'b']]);

    favorites.remove('a');
    favorites.move('b', 0);
    favorites.update('c', { name: 'C2', expression: '3d6', mode: 'normal' });
    await flushPromises();
    expect(backend.pending).toHaveLength(1);

    backend.pending[0]!.answer([]);
    await flushPromises();
    expect(backend.sentIds()).toEqual([
      ['c', 'a', 'b'],
      ['b', 'c'],
    ]);
    expect((backend.pending[1]!.call.args['favorites'] as Favorite[])[1]!.name).toBe('C2');
    backend.pending[1]!.answer([]);
    await flushPromises();

    // The write is forgotten once done: the next change writes at once.
    favorites.remove('c');
    await flushPromises();
    expect(backend.sentIds()).toHaveLength(3);
  });

  it('sends a copy: a change after sending does not alter what was sent', async () => {
    const backend = heldSaves();
    const favorites = useFavoritesStore();
    favorites.hydrate([A], []);
    void favorites.persist();
    await flushPromises();
    favorites.items[0]!.name = 'changed';
    expect((backend.pending[0]!.call.args['favorites'] as Favorite[])[0]!.name).toBe('A');
  });

  it('a failed write sets saveFailed and keeps the list; the next write clears it and takes the unavailable ids', async () => {
    const backend = heldSaves();
    const favorites = useFavoritesStore();
    favorites.hydrate([A, B], ['b']);
    favorites.remove('a');
    await flushPromises();
    backend.pending[0]!.fail();
    await flushPromises();
    expect(favorites.saveFailed).toBe(true);
    expect(favorites.items.map((f) => f.id)).toEqual(['b']);

    favorites.move('b', 5);
    await flushPromises();
    backend.pending[1]!.answer(['x']);
    await flushPromises();
    expect([favorites.saveFailed, favorites.unavailable]).toEqual([false, ['x']]);

    // A reply that is not a list of ids leaves the list alone.
    favorites.remove('b');
    await flushPromises();
    backend.pending[2]!.answer(null);
    await flushPromises();
    expect(favorites.unavailable).toEqual(['x']);
  });
});

describe('favourites changes', () => {
  beforeEach(() => setBridge(createFakeBridge({ save_favorites: () => [] })));

  it('adds with a new random version 4 UUID', () => {
    const favorites = useFavoritesStore();
    const first = favorites.add({ name: 'N', expression: '1d4', mode: 'normal' });
    const second = favorites.add({ name: 'N', expression: '1d4', mode: 'normal' });
    expect(first.id).toMatch(/^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$/);
    expect(second.id).not.toBe(first.id);
    expect(favorites.items).toEqual([first, second]);
  });

  it('update replaces the entry whole, so a cleared damage is gone', () => {
    const favorites = useFavoritesStore();
    favorites.hydrate([A, B], []);
    favorites.update('b', { name: 'B', expression: '1d20+5', mode: 'normal' });
    expect(favorites.items[1]).toEqual({ id: 'b', name: 'B', expression: '1d20+5', mode: 'normal' });
    expect('damage' in favorites.items[1]!).toBe(false);
  });

  it.each([
    ['last to first', 'c', 0, ['c', 'a', 'b']],
    ['first past the end is clamped', 'a', 9, ['b', 'c', 'a']],
    ['before the start is clamped', 'b', -3, ['b', 'a', 'c']],
    ['an unknown id changes nothing', 'zz', 0, ['a', 'b', 'c']],
  ])('move: %s', (_, id, target, order) => {
    const favorites = useFavoritesStore();
    favorites.hydrate([A, B, C], []);
    favorites.move(id, target);
    expect(favorites.items.map((f) => f.id)).toEqual(order);
  });

  it('update and remove of an unknown id change nothing and write nothing', async () => {
    const bridge = createFakeBridge({ save_favorites: () => [] });
    setBridge(bridge);
    const favorites = useFavoritesStore();
    favorites.hydrate([A], []);
    expect(favorites.update('zz', { name: 'Z', expression: '1d4', mode: 'normal' })).toBeNull();
    favorites.remove('zz');
    await flushPromises();
    expect([favorites.items, bridge.calls]).toEqual([[A], []]);
  });
});
