import { describe, expect, it } from 'vitest';
import { acceleratorForAssistiveTech, displayAccelerator } from './acceleratorText';

describe('accelerator text', () => {
  it.each([
    ['Alt+Shift+D', 'Alt+Shift+D', '⌥⇧D', 'Alt+Shift+D'],
    ['Shift+Super+K', 'Shift+Super+K', '⇧⌘K', 'Shift+Meta+K'],
    ['Control+Alt+Up', 'Control+Alt+Up', '⌃⌥Up', 'Control+Alt+ArrowUp'],
    ['Super+Left', 'Super+Left', '⌘Left', 'Meta+ArrowLeft'],
    ['Control+-', 'Control+-', '⌃-', 'Control+-'],
  ])('%s', (accelerator, shown, shownOnMac, named) => {
    expect(displayAccelerator(accelerator, false)).toBe(shown);
    expect(displayAccelerator(accelerator, true)).toBe(shownOnMac);
    expect(acceleratorForAssistiveTech(accelerator)).toBe(named);
  });
});
