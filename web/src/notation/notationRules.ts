// The notation's constants and the messages of its failure codes, shown to the user unchanged.
import type { DieFaces, NotationError } from './notationTypes';

export const SUPPORTED_FACES: readonly DieFaces[] = [2, 3, 4, 6, 8, 10, 12, 20, 100];
/** The die sizes offered as buttons, in their order. */
export const BUTTON_FACES: readonly DieFaces[] = [4, 6, 8, 10, 12, 20, 100];

/** In UTF-16 code units, after trimming and before any other change. */
export const LONGEST_EXPRESSION = 120;
export const MOST_TERMS = 20;
/** The sum of the counts of all dice terms, subtracted ones included. */
export const MOST_DICE = 100;
/** Each number term by itself. */
export const LARGEST_NUMBER = 100_000_000;

export const NOTATION_MESSAGES: Readonly<Record<NotationError, string>> = {
  empty: 'Enter a dice expression, for example 2d6+3.',
  too_long: 'Use 120 characters or fewer.',
  syntax: 'Use dice and whole numbers, for example 4d6dl1+2.',
  too_many_terms: 'Use 20 terms or fewer.',
  unsupported_die: 'Use d2, d3, d4, d6, d8, d10, d12, d20 or d100.',
  bad_count: 'Roll at least one of each die.',
  too_many_dice: 'Roll up to 100 dice at once.',
  bad_keep_drop: 'Keep or drop a valid number of dice.',
  modifier_too_large: 'Use a smaller modifier.',
  mode_not_allowed: 'Advantage and disadvantage apply to one d20.',
};
