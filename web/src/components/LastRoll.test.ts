import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { flushPromises, mount } from '@vue/test-utils';
import { createPinia, setActivePinia } from 'pinia';
import LastRoll from './LastRoll.vue';
import { evaluateRoll, type RollAction, type RollResult } from '../roll';
import { facesSource } from '../roll/testSources';
import { createFakeBridge, setBridge, type FakeHandler } from '../ipc/fake';
import { useDiceStore } from '../stores/dice';
import { useShareStore } from '../stores/share';

function rolled(action: Partial<RollAction> & { expression: string }, faces: number[]): RollResult {
  const evaluation = evaluateRoll({ name: '', mode: 'normal', ...action }, facesSource(faces));
  if (!evaluation.ok) throw new Error(evaluation.message);
  return evaluation.result;
}

const longsword = { name: 'Longsword', expression: '1d20+5', damage: '1d8+3', critical: '2d8+3' };

function card(result: RollResult | null, handlers: Record<string, FakeHandler> = {}, attached = false) {
  const bridge = createFakeBridge(handlers);
  setBridge(bridge);
  const wrapper = mount(LastRoll, { props: { result }, ...(attached ? { attachTo: document.body } : {}) });
  const clipboard = () =>
    bridge.calls.filter((call) => call.name === 'plugin:clipboard-manager|write_text').map((call) => call.args['text']);
  const button = (name: string) => wrapper.get(`button[title="${name}"]`);
  return { wrapper, bridge, clipboard, button };
}

beforeEach(() => {
  setActivePinia(createPinia());
});

afterEach(() => {
  vi.useRealTimers();
  setBridge(null);
});

describe('LastRoll', () => {
  it('without a result says so and offers nothing to reroll or copy', () => {
    const { wrapper, button } = card(null);
    expect(wrapper.text()).toContain('No rolls yet.');
    expect(button('Reroll (R)').attributes('disabled')).toBeDefined();
    expect(button('Copy for chat (C)').attributes('disabled')).toBeDefined();
    expect(wrapper.text()).not.toContain('damage');
  });

  it('shows each die with its state, the modifier and the total', () => {
    const result = rolled({ expression: '1d20+5', mode: 'advantage' }, [17, 9]);
    const { wrapper } = card(result);
    expect(wrapper.get('.result-title').text()).toBe('1d20 + 5');
    expect(wrapper.find('.result-formula').exists()).toBe(false);
    expect(wrapper.get('.mode-badge').text()).toBe('Advantage');
    const faces = wrapper.findAll('[role="group"][aria-label="Dice"] .face');
    expect(faces.map((face) => [face.text(), face.attributes('aria-label'), face.classes('dropped')])).toEqual([
      ['17', '17, kept', false],
      ['9', '9, dropped', true],
    ]);
    expect(wrapper.get('.modifier').text()).toBe('+ 5');
    expect(wrapper.get('output[aria-label="Total"]').text()).toBe('22');
    expect(wrapper.get('output').attributes('aria-live')).toBe('off');
  });

  it('writes subtracted dice and negative totals with a minus sign', () => {
    const { wrapper } = card(rolled({ name: 'Curse', expression: '-1d6-2' }, [4]));
    expect(wrapper.get('.result-formula').text()).toBe('-1d6 - 2');
    expect(wrapper.get('.face').text()).toBe('\u22124');
    expect(wrapper.get('.face').attributes('aria-label')).toBe('4, subtracted');
    expect(wrapper.get('.modifier').text()).toBe('\u2212 2');
    expect(wrapper.get('output').text()).toBe('\u22126');
  });

  it('shows the modifier of a lone number and hides a zero one', () => {
    expect(
      card(rolled({ expression: '5' }, []))
        .wrapper.get('.modifier')
        .text(),
    ).toBe('+ 5');
    expect(
      card(rolled({ expression: '2d6' }, [1, 2]))
        .wrapper.find('.modifier')
        .exists(),
    ).toBe(false);
  });

  it('sizes dice and total for the widest values they could show', async () => {
    const { wrapper } = card(rolled({ expression: '2d100-1d4' }, [5, 7, 2]));
    const reserved = () => wrapper.findAll('.face').map((face) => [face.text(), face.attributes('data-reserve')]);
    expect(reserved()).toEqual([
      ['5', '100'],
      ['7', '100'],
      ['\u22122', '\u22124'],
    ]);
    // Highest 100 + 100 - 1, lowest 1 + 1 - 4.
    expect(wrapper.get('output').attributes()).toMatchObject({ 'data-high': '199', 'data-low': '\u22122' });
    expect(wrapper.get('output').classes('long')).toBe(false);
    useDiceStore().heldRoll = 1;
    await flushPromises();
    expect(reserved()).toEqual([
      ['', '100'],
      ['', '100'],
      ['', '\u22124'],
    ]);
    const subtracted = card(rolled({ expression: '1d20-1d20' }, [3, 5])).wrapper.get('output');
    expect(subtracted.attributes()).toMatchObject({ 'data-high': '19', 'data-low': '\u221219' });
    const big = card(
      rolled(
        { expression: '100d100' },
        Array.from({ length: 100 }, () => 50),
      ),
    ).wrapper;
    expect(big.get('output').classes('long')).toBe(false); // 10000: five characters
    const huge = card(rolled({ expression: '1d6+100000' }, [3])).wrapper;
    expect(huge.get('output').classes('long')).toBe(true);
  });

  it.each<[string, RollResult, string | null]>([
    ['a natural twenty with a critical expression', rolled(longsword, [20]), 'Roll critical damage'],
    [
      'a natural twenty without one',
      rolled({ name: 'Longsword', expression: '1d20+5', damage: '1d8+3' }, [20]),
      'Roll damage',
    ],
    ['an ordinary hit', rolled(longsword, [11]), 'Roll damage'],
    ['a damage roll', rolled({ name: 'Longsword damage', expression: '1d8+3' }, [6]), null],
  ])('offers damage for %s', async (_, result, label) => {
    const { wrapper } = card(result);
    const damage = wrapper.findAll('button').find((b) => b.text().includes('damage'));
    expect(damage ? damage.text().replace(/\s*D$/, '') : null).toBe(label);
    if (damage) {
      expect(damage.attributes('title')).toBe(`${label} (D)`);
      await damage.trigger('click');
      expect(wrapper.emitted('damage')).toEqual([[label === 'Roll critical damage' ? 'critical' : 'normal']]);
    }
  });

  it('moves the focus to Reroll when the focused damage button goes with its result', async () => {
    const { wrapper: attached, button } = card(rolled(longsword, [11]), {}, true);
    (button('Roll damage (D)').element as HTMLElement).focus();
    await attached.setProps({ result: rolled({ name: 'Longsword damage', expression: '1d8+3' }, [6]) });
    await flushPromises();
    expect(attached.find('button[title="Roll damage (D)"]').exists()).toBe(false);
    expect(document.activeElement?.getAttribute('title')).toBe('Reroll (R)');
    // Without the focus on it, the button goes and the focus stays where it was.
    await attached.setProps({ result: rolled(longsword, [11]) });
    (document.activeElement as HTMLElement).blur();
    await attached.setProps({ result: rolled({ name: 'Longsword damage', expression: '1d8+3' }, [6]) });
    await flushPromises();
    expect(document.activeElement).toBe(document.body);
    attached.unmount();
  });

  it('copies for chat, keeps "Copied" until 1,500 ms after the last copy', async () => {
    vi.useFakeTimers();
    const { wrapper, clipboard, button } = card(rolled(longsword, [12]));
    const copy = button('Copy for chat (C)');
    await copy.trigger('click');
    await flushPromises();
    expect(clipboard()).toEqual(['Longsword (1d20+5): 17  [12] + 5']);
    expect(copy.text()).toMatch(/^Copied/);
    vi.advanceTimersByTime(1000);
    await copy.trigger('click');
    await flushPromises();
    vi.advanceTimersByTime(1499);
    await flushPromises();
    expect(copy.text()).toMatch(/^Copied/);
    vi.advanceTimersByTime(1);
    await flushPromises();
    expect(copy.text()).toMatch(/^Copy C$/);
    wrapper.unmount();
  });

  it('says "Copy failed" when the clipboard refuses, then goes back', async () => {
    vi.useFakeTimers();
    const { button } = card(rolled(longsword, [12]), {
      'plugin:clipboard-manager|write_text': () => {
        throw new Error('clipboard owner gone');
      },
    });
    const copy = button('Copy for chat (C)');
    await copy.trigger('click');
    await flushPromises();
    expect(copy.text()).toMatch(/^Copy failed/);
    vi.advanceTimersByTime(1500);
    await flushPromises();
    expect(copy.text()).toMatch(/^Copy C$/);
  });

  it('while the result is held back shows placeholders; the C key waits but the button copies', async () => {
    const result = rolled(longsword, [20]);
    const { wrapper, clipboard, button } = card(result);
    useDiceStore().heldRoll = 1;
    await flushPromises();
    expect(wrapper.get('output').text()).toBe('Rolling…');
    expect(wrapper.findAll('.face.placeholder')).toHaveLength(1);
    expect(wrapper.get('.face').attributes('aria-hidden')).toBe('true');
    expect(wrapper.get('.modifier').attributes('aria-hidden')).toBe('true');
    expect(wrapper.text()).not.toContain('damage');
    (wrapper.vm as unknown as { copyShown(): void; followUp(): void }).copyShown();
    (wrapper.vm as unknown as { followUp(): void }).followUp();
    await flushPromises();
    expect(clipboard()).toEqual([]);
    expect(wrapper.emitted('damage')).toBeUndefined();
    await button('Copy for chat (C)').trigger('click');
    await flushPromises();
    expect(clipboard()).toHaveLength(1);
  });

  it('shows the Share switch only with a saved webhook, and flips sharing', async () => {
    const { wrapper, bridge } = card(null, { set_sharing: ({ args }) => args['on'] });
    expect(wrapper.find('[role="switch"]').exists()).toBe(false);
    const share = useShareStore();
    share.saved = true;
    await flushPromises();
    const toggle = wrapper.get('[role="switch"]');
    expect(toggle.attributes()).toMatchObject({
      'aria-checked': 'false',
      'aria-label': 'Share rolls to Discord',
      title: 'Post rolls to Discord',
    });
    expect(toggle.text()).toBe('○ Share');
    await toggle.trigger('click');
    await flushPromises();
    expect(bridge.calls.find((call) => call.name === 'set_sharing')?.args).toEqual({ on: true });
    expect(toggle.attributes('aria-checked')).toBe('true');
    expect(toggle.attributes('title')).toBe('Rolls are posted to Discord');
    expect(toggle.text()).toBe('● Share');
  });

  it('disables the 3D button while the dice are unavailable, described by the note', async () => {
    const { wrapper } = card(null);
    const three = wrapper.get('button[aria-label="3D dice"]');
    expect(three.attributes('title')).toBe('Toggle 3D dice');
    expect(three.attributes('aria-describedby')).toBeUndefined();
    useDiceStore().markUnavailable();
    await flushPromises();
    const note = wrapper.get('.three-d-note');
    expect(note.text()).toBe('3D unavailable');
    expect(three.attributes('disabled')).toBeDefined();
    expect(three.attributes('aria-pressed')).toBe('false');
    expect(three.attributes('title')).toBe('3D dice require WebGL');
    expect(three.attributes('aria-describedby')).toBe(note.attributes('id'));
  });
});
