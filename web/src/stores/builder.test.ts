import { afterEach, beforeEach, describe, expect, it } from 'vitest';
import { flushPromises } from '@vue/test-utils';
import { createPinia, setActivePinia } from 'pinia';
import { createFakeBridge, setBridge } from '../ipc/fake';
import { useBuilderStore } from './builder';

beforeEach(() => setActivePinia(createPinia()));
afterEach(() => setBridge(null));

describe('builder edits', () => {
  it('the buttons edit the text; a failed edit shows its message and keeps the text', () => {
    const builder = useBuilderStore();
    builder.addDie(20);
    builder.addDie(6);
    builder.stepModifier(1);
    builder.stepModifier(1);
    expect(builder.text).toBe('1d20+1d6+2');
    builder.stepDie(6, -1);
    builder.stepModifier(-1);
    expect(builder.text).toBe('1d20+1');
    expect(builder.summary).toEqual({
      valid: true,
      quantities: [{ faces: 20, count: 1 }],
      modifier: 1,
      modeAllowed: true,
    });

    builder.setText('100d4');
    builder.addDie(6);
    expect([builder.text, builder.error]).toEqual(['100d4', 'Roll up to 100 dice at once.']);
    // Typing clears the message.
    builder.setText('100d4 ');
    expect(builder.error).toBe('');
  });

  it('advantage holds only for a single d20: a text that no longer allows it goes back to normal', () => {
    const builder = useBuilderStore();
    builder.setText('1d20');
    builder.setMode('advantage');
    expect(builder.mode).toBe('advantage');
    builder.addDie(20);
    expect([builder.text, builder.mode]).toEqual(['2d20', 'normal']);
    builder.setMode('disadvantage');
    expect(builder.mode).toBe('normal');
  });

  it('startEdit takes the favourite expression and mode with an empty label; reset forgets the edit', () => {
    const builder = useBuilderStore();
    builder.label = 'old';
    builder.error = 'old';
    builder.startEdit({ id: 'f', name: 'F', expression: '1d20+3', mode: 'disadvantage' });
    expect([builder.text, builder.mode, builder.label, builder.error, builder.editingId]).toEqual([
      '1d20+3',
      'disadvantage',
      '',
      '',
      'f',
    ]);
    builder.reset();
    expect([builder.text, builder.mode, builder.editingId, builder.adding]).toEqual(['', 'normal', null, false]);
  });

  it('startAdd forgets the last add result; takeAddReturn gives it once', () => {
    const builder = useBuilderStore();
    builder.addReturn = 'cancelled';
    expect(builder.takeAddReturn()).toBe('cancelled');
    expect(builder.takeAddReturn()).toBeNull();
    builder.addReturn = { saved: 'x' };
    builder.startAdd();
    expect([builder.adding, builder.addReturn]).toEqual([true, null]);
  });
});

describe('the last custom roll', () => {
  it('is remembered and saved; a failed save keeps it for this run', async () => {
    const bridge = createFakeBridge({
      save_last_custom: () => {
        throw new Error('disk full');
      },
    });
    setBridge(bridge);
    const builder = useBuilderStore();
    await builder.rememberCustom({ name: 'Sneak', expression: '1d20+7 ', mode: 'advantage', damage: '1d6' });
    expect(bridge.calls.map((call) => [call.name, call.args])).toEqual([
      ['save_last_custom', { roll: { name: 'Sneak', expression: '1d20+7 ', mode: 'advantage' } }],
    ]);
    await flushPromises();
    expect(builder.lastCustom).toEqual({ name: 'Sneak', expression: '1d20+7 ', mode: 'advantage' });
  });
});
