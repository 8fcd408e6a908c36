import { describe, expect, it } from 'vitest';
import { acceleratorForAssistiveTech, displayAccelerator, shortcutOutcomeMessage } from './acceleratorText';

describe('accelerator text', () => {
  it.each([
    ['Alt+Shift+D', '⌥⇧D', 'Alt+Shift+D'],
    ['Shift+Super+K', '⇧⌘K', 'Shift+Meta+K'],
    ['Control+Alt+Up', '⌃⌥Up', 'Control+Alt+ArrowUp'],
    ['Super+Left', '⌘Left', 'Meta+ArrowLeft'],
    ['Control+Down', '⌃Down', 'Control+ArrowDown'],
    ['Alt+Right', '⌥Right', 'Alt+ArrowRight'],
    ['Control+-', '⌃-', 'Control+-'],
    ['Control+Alt+Shift+Super+F5', '⌃⌥⇧⌘F5', 'Control+Alt+Shift+Meta+F5'],
    // A part without a symbol stays as it is.
    ['Hyper+D', 'HyperD', 'Hyper+D'],
  ])('%s shows as itself off macOS, as %s on macOS, and is named %s', (accelerator, mac, named) => {
    expect(displayAccelerator(accelerator, false)).toBe(accelerator);
    expect(displayAccelerator(accelerator, true)).toBe(mac);
    expect(acceleratorForAssistiveTech(accelerator)).toBe(named);
  });
});

describe('outcome messages', () => {
  const conflict = { kind: 'conflict', accelerator: 'Control+Alt+P' } as const;

  it.each([
    [false, false, 'Control+Alt+P is in use by another app.'],
    [false, true, 'Control+Alt+P is in use by another app. Your previous shortcut still works.'],
    [true, true, '⌃⌥P is in use by another app. Your previous shortcut still works.'],
  ])('a conflict (macOS %s, previous working %s)', (mac, previous, message) => {
    expect(shortcutOutcomeMessage(conflict, mac, previous)).toBe(message);
  });

  it.each([
    ['invalid', "That shortcut can't be used."],
    ['reserved', 'That combination is used by the system. Choose another.'],
  ] as const)('%s', (kind, message) => {
    expect(shortcutOutcomeMessage({ kind, accelerator: 'Super+Q' }, true, false)).toBe(message);
    expect(shortcutOutcomeMessage({ kind, accelerator: 'Super+Q' }, true, true)).toBe(
      `${message} Your previous shortcut still works.`,
    );
  });

  it('says nothing for a registered shortcut', () => {
    expect(shortcutOutcomeMessage({ kind: 'registered', accelerator: 'Alt+Shift+D' }, false, true)).toBe('');
  });
});
