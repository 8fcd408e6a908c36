// What the favourite form saves, checked in the order the user is told about problems.
import { isSingleD20, parseExpression } from '../notation';
import { trimWhiteSpace } from '../notation/whiteSpace';
import type { Favorite, NewFavorite } from '../stores/favorites';
import type { RollMode } from '../stores/readers';
import { cutToUnits } from '../text/cutText';

/** The inputs' limits, in UTF-16 code units. */
export const NAME_LIMIT = 36;
export const DAMAGE_LIMIT = 120;

/** Only this many favourites get their shortcut registered. */
export const SHORTCUT_LIMIT = 20;

export interface FavoriteFormFields {
  /** The builder's text and mode. */
  expression: string;
  mode: RollMode;
  name: string;
  damage: string;
  critical: string;
  /** Empty when none is set. */
  shortcut: string;
}

export type FavoriteCheck = { ok: true; favorite: NewFavorite } | { ok: false; message: string };

export const NAME_MISSING = 'Give this favorite a name.';
export const CRITICAL_NEEDS_DAMAGE = 'Add follow-up damage to use critical damage.';

export function expressionIsSingleD20(expression: string): boolean {
  const parsed = parseExpression(expression);
  return parsed.ok && isSingleD20(parsed.terms);
}

export function checkFavoriteForm(fields: FavoriteFormFields): FavoriteCheck {
  const parsed = parseExpression(fields.expression);
  if (!parsed.ok) return { ok: false, message: parsed.message };
  const name = cutToUnits(trimWhiteSpace(fields.name), NAME_LIMIT);
  if (name === '') return { ok: false, message: NAME_MISSING };
  const singleD20 = isSingleD20(parsed.terms);
  const favorite: NewFavorite = {
    name,
    expression: trimWhiteSpace(fields.expression),
    mode: singleD20 ? fields.mode : 'normal',
  };
  if (fields.shortcut !== '') favorite.shortcut = fields.shortcut;
  const extras = [
    { key: 'damage', title: 'Follow-up damage', text: fields.damage },
    { key: 'critical', title: 'Critical damage', text: singleD20 ? fields.critical : '' },
  ] as const;
  for (const { key, title, text } of extras) {
    const trimmed = trimWhiteSpace(text);
    if (trimmed === '') continue;
    const extra = parseExpression(trimmed);
    if (!extra.ok) return { ok: false, message: `${title}: ${extra.message}` };
    favorite[key] = trimmed;
  }
  if (favorite.critical !== undefined && favorite.damage === undefined) {
    return { ok: false, message: CRITICAL_NEEDS_DAMAGE };
  }
  return { ok: true, favorite };
}

/**
 * The note shown when this favourite's shortcut would not be registered: the favourites before
 * it (all of them for a new one) already hold every registered place.
 */
export function shortcutLimitNote(items: readonly Favorite[], editingId: string | null, shortcutSet: boolean): string {
  if (!shortcutSet) return '';
  const at = editingId === null ? -1 : items.findIndex((favorite) => favorite.id === editingId);
  const before = at < 0 ? items : items.slice(0, at);
  const holding = before.filter((favorite) => favorite.shortcut !== undefined && favorite.shortcut !== '').length;
  return holding >= SHORTCUT_LIMIT
    ? `Only the first ${SHORTCUT_LIMIT} favorites with a shortcut keep theirs. This one would not work until another is cleared.`
    : '';
}
