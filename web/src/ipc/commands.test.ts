import { describe, expect, it } from 'vitest';
import { readLoadedState, readPendingRoll, readShareOutcome, readTestOutcome, readUpdateCheck } from './commands';

describe('readPendingRoll', () => {
  it.each<[string, unknown, unknown]>([
    [
      'a shortcut favourite',
      { kind: 'favorite', id: 'a', source: 'shortcut' },
      { kind: 'favorite', id: 'a', source: 'shortcut' },
    ],
    [
      'a link favourite, extra keys dropped',
      { kind: 'favorite', id: 'a', source: 'link', x: 1 },
      { kind: 'favorite', id: 'a', source: 'link' },
    ],
    ['a roll', { kind: 'roll', expression: '2d6+3' }, { kind: 'roll', expression: '2d6+3' }],
    ['not understood', { kind: 'not_understood', expression: 5 }, { kind: 'not_understood' }],
    ['null', null, null],
    ['a list', [{ kind: 'roll', expression: '1d6' }], null],
    ['a favourite from elsewhere', { kind: 'favorite', id: 'a', source: 'menu' }, null],
    ['a favourite without a text id', { kind: 'favorite', id: 7, source: 'link' }, null],
    ['a roll without a text expression', { kind: 'roll', expression: ['1d6'] }, null],
    ['an unknown kind', { kind: 'open' }, null],
    ['a text', 'roll', null],
    ['an array carrying kind', Object.assign(['x'], { kind: 'not_understood' }), null],
  ])('%s', (_, reply, expected) => {
    expect(readPendingRoll(reply)).toEqual(expected);
  });
});

describe('readLoadedState', () => {
  it('is null for a reply that is not a record', () => {
    expect([null, [], 'state'].map(readLoadedState)).toEqual([null, null, null]);
  });

  it('reads parts of another shape as their defaults, and hands the stores theirs as given', () => {
    const favorites = [{ id: 'a' }];
    expect(readLoadedState({ favorites, shortcut: 7, recovered: 'settings.json', threeD: 'yes' })).toEqual({
      favorites,
      unavailableShortcuts: [],
      shortcut: '',
      allowLinks: undefined,
      lastCustom: undefined,
      recovered: [],
      threeD: null,
      appearance: undefined,
      sounds: undefined,
    });
  });
});

describe('replies read as a failure unless they are one of the answers', () => {
  it.each<[unknown, unknown]>([
    [
      { kind: 'available', version: '1.2.0' },
      { kind: 'available', version: '1.2.0' },
    ],
    [{ kind: 'available' }, { kind: 'failed' }],
    [{ kind: 'up_to_date', version: '1.0.0' }, { kind: 'up_to_date' }],
    [{ kind: 'not_supported' }, { kind: 'not_supported' }],
    [null, { kind: 'failed' }],
  ])('update check %j', (reply, read) => {
    expect(readUpdateCheck(reply)).toEqual(read);
  });

  it.each<[unknown, string]>([
    ['posted', 'posted'],
    ['slowed_down', 'slowed_down'],
    ['exploded', 'failed'],
    [{ outcome: 'posted' }, 'failed'],
  ])('share %j', (reply, read) => {
    expect(readShareOutcome(reply)).toBe(read);
  });

  it.each<[unknown, string]>([
    ['sent', 'sent'],
    ['no_webhook', 'no_webhook'],
    ['too_soon', 'too_soon'],
    ['gone', 'gone'],
    ['posted', 'failed'],
    [4, 'failed'],
    [null, 'failed'],
  ])('test post %j', (reply, read) => {
    expect(readTestOutcome(reply)).toBe(read);
  });
});
