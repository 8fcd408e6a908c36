import { describe, expect, it } from 'vitest';
import type { Favorite } from '../stores/favorites';
import { checkFavoriteForm, shortcutLimitNote, type FavoriteFormFields } from './favoriteFormCheck';

const fields = (over: Partial<FavoriteFormFields>): FavoriteFormFields => ({
  expression: '1d20+5',
  mode: 'normal',
  name: 'Attack',
  damage: '',
  critical: '',
  shortcut: '',
  ...over,
});

const UNSUPPORTED = 'Use d2, d3, d4, d6, d8, d10, d12, d20 or d100.';

describe('checkFavoriteForm', () => {
  it.each([
    ['the expression first', { expression: '2d6+', name: '' }, 'Use dice and whole numbers, for example 4d6dl1+2.'],
    ['an empty expression', { expression: '  ', name: '' }, 'Enter a dice expression, for example 2d6+3.'],
    ['a name of spaces', { name: ' \u00a0 ' }, 'Give this favorite a name.'],
    ['a bad damage, with its title', { damage: '1d7', critical: '1d7' }, `Follow-up damage: ${UNSUPPORTED}`],
    [
      'a bad critical, with its title',
      { damage: '1d8', critical: '2d8x' },
      'Critical damage: Use dice and whole numbers, for example 4d6dl1+2.',
    ],
    ['a critical without damage', { critical: '2d8+3' }, 'Add follow-up damage to use critical damage.'],
  ])('refuses %s', (_, over, message) => {
    expect(checkFavoriteForm(fields(over))).toEqual({ ok: false, message });
  });

  it.each([
    [
      'everything, trimmed',
      {
        expression: ' 1d20+5 ',
        mode: 'advantage',
        name: '  Attack ',
        damage: ' 1d8+3 ',
        critical: '2d8+3',
        shortcut: 'Control+Alt+1',
      },
      {
        name: 'Attack',
        expression: '1d20+5',
        mode: 'advantage',
        damage: '1d8+3',
        critical: '2d8+3',
        shortcut: 'Control+Alt+1',
      },
    ],
    [
      'not a single d20: normal mode and the critical dropped silently',
      { expression: '2d6', mode: 'advantage', critical: '1d7' },
      { name: 'Attack', expression: '2d6', mode: 'normal' },
    ],
    [
      'a name of 40 cut to 36',
      { name: 'n'.repeat(40) },
      { name: 'n'.repeat(36), expression: '1d20+5', mode: 'normal' },
    ],
    [
      'a name cut where a surrogate pair would split',
      { name: `${'n'.repeat(35)}🐉 Dragon` },
      { name: 'n'.repeat(35), expression: '1d20+5', mode: 'normal' },
    ],
  ] as const)('keeps %s', (_, over, favorite) => {
    expect(checkFavoriteForm(fields(over))).toEqual({ ok: true, favorite });
  });
});

describe('shortcutLimitNote', () => {
  const withShortcuts = (count: number): Favorite[] =>
    Array.from({ length: count }, (_, i) => ({
      id: `f${i}`,
      name: `F${i}`,
      expression: '1d6',
      mode: 'normal',
      shortcut: `Alt+F${i}`,
    }));
  const NOTE =
    'Only the first 20 favorites with a shortcut keep theirs. This one would not work until another is cleared.';

  it.each([
    ['a new one after 20 with shortcuts', withShortcuts(20), null, true, NOTE],
    ['a new one after 19', withShortcuts(19), null, true, ''],
    ['no shortcut set', withShortcuts(25), null, false, ''],
    ['editing the 21st', withShortcuts(25), 'f20', true, NOTE],
    ['editing the 20th: only those above count', withShortcuts(25), 'f19', true, ''],
    [
      'favourites without a shortcut do not count',
      [...withShortcuts(19), { id: 'x', name: 'X', expression: '1d4', mode: 'normal' } as Favorite],
      null,
      true,
      '',
    ],
  ])('%s', (_, items, editingId, set, note) => {
    expect(shortcutLimitNote(items, editingId, set)).toBe(note);
  });
});
