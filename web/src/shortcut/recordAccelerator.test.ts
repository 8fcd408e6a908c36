import { describe, expect, it } from 'vitest';
import { acceleratorFromKeyPress, keyNameForCode } from './recordAccelerator';

const press = (code: string, held: string) => ({
  code,
  ctrlKey: held.includes('c'),
  altKey: held.includes('a'),
  shiftKey: held.includes('s'),
  metaKey: held.includes('m'),
});

describe('recording an accelerator', () => {
  it.each([
    ['KeyK', 'ms', 'Shift+Super+K'],
    ['Digit5', 'ca', 'Control+Alt+5'],
    ['KeyD', 'sa', 'Alt+Shift+D'],
    ['KeyD', 'mcas', 'Control+Alt+Shift+Super+D'],
    ['F12', 'c', 'Control+F12'],
    ['F1', 'a', 'Alt+F1'],
    ['ArrowUp', 'm', 'Super+Up'],
    ['ArrowRight', 'c', 'Control+Right'],
    ['PageDown', 'a', 'Alt+PageDown'],
    ['Space', 'c', 'Control+Space'],
    ['Minus', 'a', 'Alt+-'],
    ['Equal', 'a', 'Alt+='],
    ['Comma', 'a', 'Alt+,'],
    ['Period', 'a', 'Alt+.'],
    ['Slash', 'a', 'Alt+/'],
  ])('%s with %s records %s', (code, held, accelerator) => {
    expect(acceleratorFromKeyPress(press(code, held))).toBe(accelerator);
  });

  it.each([
    ['KeyK', 's', 'Shift alone is not enough'],
    ['KeyK', '', 'no modifier'],
    ['BracketLeft', 'c', 'the bracket has no name'],
    ['F13', 'a', 'only F1 to F12 have names'],
    ['Numpad5', 'c', 'the keypad is not the digit row'],
    ['Escape', 'c', 'Escape has no name'],
    ['ControlLeft', 'c', 'a modifier on its own'],
    ['toString', 'c', 'not a key at all'],
  ])('%s with %s records nothing: %s', (code, held) => {
    expect(acceleratorFromKeyPress(press(code, held))).toBeNull();
  });

  it('names every letter and digit by the physical key', () => {
    for (const letter of 'ABCDEFGHIJKLMNOPQRSTUVWXYZ') expect(keyNameForCode(`Key${letter}`)).toBe(letter);
    for (const digit of '0123456789') expect(keyNameForCode(`Digit${digit}`)).toBe(digit);
    expect(keyNameForCode('Keya')).toBeNull();
    expect(keyNameForCode('F0')).toBeNull();
  });
});
