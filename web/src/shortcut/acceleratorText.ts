// How an accelerator text ("Alt+Shift+D") is shown, named for assistive technology, and what
// the user is told about the outcome of registering or checking one.
import type { ShortcutStatus } from '../ipc/commands';

const MAC_SYMBOLS: ReadonlyMap<string, string> = new Map(
  Object.entries({ Control: '⌃', Alt: '⌥', Shift: '⇧', Super: '⌘' }),
);
const ASSISTIVE_NAMES: ReadonlyMap<string, string> = new Map(
  Object.entries({
    Super: 'Meta',
    Up: 'ArrowUp',
    Down: 'ArrowDown',
    Left: 'ArrowLeft',
    Right: 'ArrowRight',
  }),
);

function lookup(table: ReadonlyMap<string, string>, part: string): string {
  return table.get(part) ?? part;
}

/** On macOS the modifiers become key symbols, written without separators (⌥⇧D); elsewhere the text unchanged. */
export function displayAccelerator(accelerator: string, mac: boolean): string {
  if (!mac) return accelerator;
  const parts = accelerator.split('+');
  const key = parts.pop() ?? '';
  return parts.map((part) => lookup(MAC_SYMBOLS, part)).join('') + key;
}

/** The accelerator in keyboard-event key names (Meta, ArrowUp), as aria-keyshortcuts wants them. */
export function acceleratorForAssistiveTech(accelerator: string): string {
  return accelerator
    .split('+')
    .map((part) => lookup(ASSISTIVE_NAMES, part))
    .join('+');
}

const STILL_WORKS = ' Your previous shortcut still works.';

/** The message for an outcome; empty for a registered one. */
export function shortcutOutcomeMessage(status: ShortcutStatus, mac: boolean, previousStillWorks: boolean): string {
  let message: string;
  switch (status.kind) {
    case 'registered':
      return '';
    case 'conflict':
      message = `${displayAccelerator(status.accelerator, mac)} is in use by another app.`;
      break;
    case 'invalid':
      message = "That shortcut can't be used.";
      break;
    case 'reserved':
      message = 'That combination is used by the system. Choose another.';
      break;
  }
  return previousStillWorks ? message + STILL_WORKS : message;
}
