import { describe, expect, it } from 'vitest';
import { readPendingRoll } from './commands';

describe('readPendingRoll', () => {
  it.each<[string, unknown, unknown]>([
    ['a shortcut favourite', { kind: 'favorite', id: 'a', source: 'shortcut' }, { kind: 'favorite', id: 'a', source: 'shortcut' }],
    ['a link favourite, extra keys dropped', { kind: 'favorite', id: 'a', source: 'link', x: 1 }, { kind: 'favorite', id: 'a', source: 'link' }],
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
