// The texts made from a roll result: the card's title, the copy for chat and the spoken text.

import { damageKind, type DamageKind, type RollMode, type RollResult } from '../roll';

type ShownDie = RollResult['dice'][number];

export type DieState = 'kept' | 'subtracted' | 'dropped';

export const MINUS = '\u2212';

const MODE_LABELS: Readonly<Record<RollMode, string | null>> = {
  normal: null,
  advantage: 'Advantage',
  disadvantage: 'Disadvantage',
};

export function modeLabel(mode: RollMode): string | null {
  return MODE_LABELS[mode];
}

export function resultDieState(die: ShownDie): DieState {
  if (!die.kept) return 'dropped';
  return die.sign < 0 ? 'subtracted' : 'kept';
}

export function resultTitle(result: RollResult): string {
  return result.action.name !== '' ? result.action.name : result.display;
}

/** A signed number as the card shows it, with a real minus sign. */
export function shownNumber(value: number): string {
  return value < 0 ? `${MINUS}${-value}` : String(value);
}

export function copyText(result: RollResult): string {
  const compact = result.display.replace(/ /g, '');
  const name = result.action.name.trim();
  const named = name !== '' && name !== compact && name !== result.display;
  const label = modeLabel(result.mode);
  const head = named ? `${name} (${compact}${label ? `, ${label}` : ''})` : `${compact}${label ? ` (${label})` : ''}`;
  let text = `${head}: ${result.total}`;
  if (result.dice.length > 0) {
    const dice = result.dice.map((die) => `${die.sign < 0 ? '-' : ''}${die.value}${die.kept ? '' : ' dropped'}`);
    text += `  [${dice.join(', ')}]`;
    if (result.modifier !== 0) text += ` ${result.modifier > 0 ? '+' : '-'} ${Math.abs(result.modifier)}`;
  }
  return text;
}

export function spokenText(result: RollResult): string {
  const label = modeLabel(result.mode);
  const total = result.total < 0 ? `minus ${-result.total}` : String(result.total);
  let text = `${resultTitle(result)}${label ? `, ${label}` : ''}: ${total}.`;
  if (result.dice.length === 0) return text;
  if (result.dice.length > 10) {
    text += ` ${result.dice.length} dice.`;
  } else {
    const dice = result.dice.map((die) => {
      const state = resultDieState(die);
      return state === 'kept' ? String(die.value) : `${die.value} ${state}`;
    });
    text += ` ${dice.join(', ')}.`;
  }
  if (result.modifier !== 0) {
    text += ` Modifier ${result.modifier > 0 ? 'plus' : 'minus'} ${Math.abs(result.modifier)}.`;
  }
  return text;
}

/** Which follow-up damage the card offers; none while the result is held back. */
export function offeredDamage(result: RollResult | null, held: boolean): DamageKind | null {
  if (!result || result.action.damage === undefined || held) return null;
  return damageKind(result);
}

/** The highest and lowest totals the result's kept dice could have made. */
export function totalExtremes(result: RollResult): { highest: number; lowest: number } {
  let highest = result.modifier;
  let lowest = result.modifier;
  for (const die of result.dice) {
    if (!die.kept) continue;
    if (die.sign < 0) {
      highest -= 1;
      lowest -= die.faces;
    } else {
      highest += die.faces;
      lowest += 1;
    }
  }
  return { highest, lowest };
}

/** The character count of the longest total the result's kept dice could have made. */
export function longestTotalLength(result: RollResult): number {
  const { highest, lowest } = totalExtremes(result);
  return Math.max(shownNumber(highest).length, shownNumber(lowest).length);
}
