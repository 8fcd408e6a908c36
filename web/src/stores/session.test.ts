import { beforeEach, describe, expect, it } from 'vitest';
import { createPinia, setActivePinia } from 'pinia';
import { watch } from 'vue';
import { useSessionStore } from './session';

beforeEach(() => setActivePinia(createPinia()));

describe('session navigation', () => {
  it('goes, comes back through the stack and goes home', () => {
    const session = useSessionStore();
    session.go('favorites');
    session.go('settings');
    expect(session.history).toEqual(['quick', 'favorites']);
    session.back();
    expect([session.view, session.returnedFrom]).toEqual(['favorites', 'settings']);
    session.go('builder');
    expect(session.returnedFrom).toBeNull();
    session.home();
    expect([session.view, session.history, session.returnedFrom]).toEqual(['quick', [], null]);
    // Back with an empty stack lands on the home page.
    session.back();
    expect([session.view, session.returnedFrom]).toEqual(['quick', 'quick']);
  });

  it('has the back stack and returnedFrom settled when a synchronous watcher sees the page change', () => {
    const session = useSessionStore();
    const seen: unknown[] = [];
    watch(
      () => session.view,
      (view) => seen.push([view, [...session.history], session.returnedFrom]),
      { flush: 'sync' },
    );
    session.go('favorites');
    session.go('settings');
    session.back();
    session.go('builder');
    session.back();
    session.home();
    expect(seen).toEqual([
      ['favorites', ['quick'], null],
      ['settings', ['quick', 'favorites'], null],
      ['favorites', ['quick'], 'settings'],
      ['builder', ['quick', 'favorites'], null],
      ['favorites', ['quick'], 'builder'],
      ['quick', [], null],
    ]);
  });

  it('makes every request and announcement a new value, even when repeated', () => {
    const session = useSessionStore();
    session.requestFavoriteRoll('a');
    session.requestFavoriteRoll('a');
    expect(session.favoriteRequest).toEqual({ id: 'a', count: 2 });
    session.requestRoll('1d6');
    expect(session.rollRequest).toEqual({ expression: '1d6', count: 1 });
    session.say('Hi');
    session.say('Hi');
    expect(session.spoken).toEqual({ text: 'Hi', count: 2 });
  });
});
