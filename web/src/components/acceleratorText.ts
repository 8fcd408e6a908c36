// How an accelerator text ("Alt+Shift+D") is shown and named for assistive technology.

const MAC_SYMBOLS: Readonly<Record<string, string>> = { Control: '⌃', Alt: '⌥', Shift: '⇧', Super: '⌘' };
const KEY_EVENT_NAMES: Readonly<Record<string, string>> = {
  Super: 'Meta',
  Up: 'ArrowUp',
  Down: 'ArrowDown',
  Left: 'ArrowLeft',
  Right: 'ArrowRight',
};

/** On macOS the modifiers become key symbols, written without separators (⌥⇧D). */
export function displayAccelerator(accelerator: string, mac: boolean): string {
  if (!mac) return accelerator;
  const parts = accelerator.split('+');
  const key = parts.pop() ?? '';
  return parts.map((part) => MAC_SYMBOLS[part] ?? part).join('') + key;
}

/** The accelerator in keyboard-event key names, as aria-keyshortcuts wants them. */
export function acceleratorForAssistiveTech(accelerator: string): string {
  return accelerator
    .split('+')
    .map((part) => KEY_EVENT_NAMES[part] ?? part)
    .join('+');
}
