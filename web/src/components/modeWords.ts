// How the home page writes a roll mode on its buttons and rows.
import type { RollMode } from '../stores/readers';

interface ModeWords {
  /** On the last custom roll button, after " · ". */
  button: string | null;
  spokenSuffix: string;
  rowSuffix: string;
  labelSuffix: string;
}

export const MODE_WORDS: Readonly<Record<RollMode, ModeWords>> = {
  normal: { button: null, spokenSuffix: '', rowSuffix: '', labelSuffix: '' },
  advantage: { button: 'Adv', spokenSuffix: ', with advantage', rowSuffix: ' · Adv', labelSuffix: ' with advantage' },
  disadvantage: {
    button: 'Dis',
    spokenSuffix: ', with disadvantage',
    rowSuffix: ' · Dis',
    labelSuffix: ' with disadvantage',
  },
};
