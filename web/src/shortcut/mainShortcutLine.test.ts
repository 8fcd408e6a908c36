import { describe, expect, it } from 'vitest';
import type { ShortcutStatus } from '../ipc/commands';
import { mainShortcutLine, type MainShortcutState } from './mainShortcutLine';

const registered = (accelerator: string): ShortcutStatus => ({ kind: 'registered', accelerator });
const conflict = (accelerator: string): ShortcutStatus => ({ kind: 'conflict', accelerator });

const quiet: MainShortcutState = {
  downloadFailed: false,
  lastOutcome: null,
  status: registered('Alt+Shift+D'),
  fallbackFrom: null,
  shortcut: 'Alt+Shift+D',
};

describe('mainShortcutLine', () => {
  // Each row holds every condition below it too, so the table shows which one wins.
  it.each<[string, Partial<MainShortcutState>, boolean, string]>([
    ['nothing to say', {}, false, ''],
    [
      'a fallback at start',
      { fallbackFrom: 'Control+F9' },
      false,
      'Control+F9 could not be registered. Alt+Shift+D is active for now.',
    ],
    [
      'a fallback at start, on macOS',
      { fallbackFrom: 'Control+F9' },
      true,
      '⌃F9 could not be registered. ⌥⇧D is active for now.',
    ],
    [
      'a conflict at start, over a fallback',
      { status: conflict('Control+Alt+P'), fallbackFrom: 'Control+F9' },
      false,
      'Control+Alt+P is in use by another app. Choose another shortcut, or use the tray icon.',
    ],
    [
      'a failed change while a shortcut works, over a fallback',
      { lastOutcome: conflict('Control+Alt+P'), fallbackFrom: 'Control+F9' },
      true,
      '⌃⌥P is in use by another app. Your previous shortcut still works.',
    ],
    [
      'a failed change with no shortcut working, over the conflict at start',
      { lastOutcome: { kind: 'reserved', accelerator: 'Super+Q' }, status: conflict('Alt+Shift+D') },
      false,
      'That combination is used by the system. Choose another.',
    ],
    [
      'a change that worked, over a conflict at start',
      { lastOutcome: registered('Control+Alt+J'), status: conflict('Alt+Shift+D') },
      false,
      '',
    ],
    [
      'the download page failing, over everything',
      { downloadFailed: true, lastOutcome: conflict('Control+Alt+P'), status: conflict('Alt+Shift+D') },
      false,
      'Could not open the download page.',
    ],
  ])('%s', (_, change, mac, line) => {
    expect(mainShortcutLine({ ...quiet, ...change }, mac)).toBe(line);
  });
});
