// Accelerator texts recorded from key presses. The key is the physical one
// (KeyboardEvent.code), so Alt+D records D whatever the keyboard layout writes there.

/** Modifier names in the order they are written. */
export const MODIFIER_ORDER = ['Control', 'Alt', 'Shift', 'Super'] as const;

const NAMED_KEYS: ReadonlyMap<string, string> = new Map(
  Object.entries({
    Space: 'Space',
    Enter: 'Enter',
    Tab: 'Tab',
    Backspace: 'Backspace',
    Delete: 'Delete',
    Home: 'Home',
    End: 'End',
    PageUp: 'PageUp',
    PageDown: 'PageDown',
    ArrowUp: 'Up',
    ArrowDown: 'Down',
    ArrowLeft: 'Left',
    ArrowRight: 'Right',
    Minus: '-',
    Equal: '=',
    Comma: ',',
    Period: '.',
    Slash: '/',
  }),
);

/** The key name of a physical key, or null for a key that cannot be recorded. */
export function keyNameForCode(code: string): string | null {
  const letter = /^Key([A-Z])$/.exec(code);
  if (letter) return letter[1]!;
  const digit = /^Digit([0-9])$/.exec(code);
  if (digit) return digit[1]!;
  const fn = /^F([1-9]|1[0-2])$/.exec(code);
  if (fn) return code;
  return NAMED_KEYS.get(code) ?? null;
}

export type KeyPress = Pick<KeyboardEvent, 'code' | 'ctrlKey' | 'altKey' | 'shiftKey' | 'metaKey'>;

/** Whether the press holds one of the modifiers a shortcut needs (Shift alone is not one). */
export function holdsShortcutModifier(press: KeyPress): boolean {
  return press.ctrlKey || press.altKey || press.metaKey;
}

/** "Control+Alt+5" from a press, or null without Control, Alt or Command, or for an unnamed key. */
export function acceleratorFromKeyPress(press: KeyPress): string | null {
  if (!holdsShortcutModifier(press)) return null;
  const key = keyNameForCode(press.code);
  if (key === null) return null;
  const held = [press.ctrlKey, press.altKey, press.shiftKey, press.metaKey];
  return [...MODIFIER_ORDER.filter((_, i) => held[i]), key].join('+');
}
