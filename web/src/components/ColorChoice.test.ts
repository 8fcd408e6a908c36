import { afterEach, beforeEach, describe, expect, it } from 'vitest';
import { flushPromises, mount } from '@vue/test-utils';
import { createFakeBridge, setBridge } from '../ipc/fake';
import { closePicker } from '../frame/pickerPeriod';
import { DICE_PRESETS, TRAY_PRESETS } from '../stores/appearance';
import ColorChoice from './ColorChoice.vue';

let reports: unknown[];

beforeEach(() => {
  reports = [];
  setBridge(createFakeBridge({ set_picker_open: ({ args }) => reports.push(args) && null }));
});

afterEach(() => {
  closePicker();
  setBridge(null);
});

function chooser(value: string, label = 'Dice color') {
  return mount(ColorChoice, { props: { label, presets: DICE_PRESETS, value }, attachTo: document.body });
}

function radios(wrapper: ReturnType<typeof chooser>) {
  return wrapper.findAll('[role="radio"]').map((radio) => ({
    name: radio.attributes('aria-label'),
    checked: radio.attributes('aria-checked'),
    tab: radio.attributes('tabindex'),
    mark: radio.text(),
  }));
}

describe('ColorChoice', () => {
  it('is one radio group named by its label, with the chosen swatch as its only tab stop', () => {
    const wrapper = chooser('onyx');
    const group = wrapper.get('[role="radiogroup"]');
    expect(document.getElementById(group.attributes('aria-labelledby')!)?.textContent).toBe('Dice color');
    const shown = radios(wrapper);
    expect(shown.map((r) => r.name)).toEqual(DICE_PRESETS.map((p) => p.name));
    expect(shown.filter((r) => r.tab === '0').map((r) => r.name)).toEqual(['Onyx']);
    expect(shown.filter((r) => r.checked === 'true').map((r) => [r.name, r.mark])).toEqual([['Onyx', '✓']]);
    const plus = wrapper.get('.add-custom');
    expect([plus.attributes('aria-label'), plus.attributes('title')]).toEqual([
      'Custom dice color…',
      'Custom dice color…',
    ]);
    wrapper.unmount();
  });

  it.each([
    ['onyx', 'Onyx', '#fbf6ee'], // light ink on a dark swatch
    ['bone', 'Bone', '#1e0f06'], // dark ink on a light one
  ])('writes the check mark on %s in readable ink', (value, name, ink) => {
    const wrapper = chooser(value);
    const swatch = wrapper.get(`[aria-label="${name}"]`).element as HTMLElement;
    expect(swatch.style.color).toBe(ink);
    wrapper.unmount();
  });

  it('remembers a custom colour in lower case while it lives, and puts it in the tab order', async () => {
    const wrapper = chooser('#3A7BCC');
    expect(radios(wrapper).slice(-1)[0]).toEqual({ name: 'Custom', checked: 'true', tab: '0', mark: '✓' });
    expect((wrapper.get('[aria-label="Custom"]').element as HTMLElement).style.backgroundColor).toBe('#3a7bcc');
    await wrapper.setProps({ value: 'ruby' });
    expect(radios(wrapper).slice(-1)[0]).toEqual({ name: 'Custom', checked: 'false', tab: '-1', mark: '' });
    await wrapper.get('[aria-label="Custom"]').trigger('click');
    expect(wrapper.emitted('select')).toEqual([['#3a7bcc']]);
    wrapper.unmount();
  });

  it('makes the first swatch the tab stop when the value matches none', () => {
    const wrapper = mount(ColorChoice, { props: { label: 'Tray color', presets: TRAY_PRESETS, value: 'plaid' } });
    const shown = radios(wrapper);
    expect(shown.filter((r) => r.tab === '0').map((r) => r.name)).toEqual(['Dark felt']);
    expect(shown.some((r) => r.checked === 'true')).toBe(false);
    expect(wrapper.get('.add-custom').attributes('aria-label')).toBe('Custom tray color…');
  });

  it('chooses a swatch on click, and says nothing for the one already chosen', async () => {
    const wrapper = chooser('copper');
    await wrapper.get('[aria-label="Copper"]').trigger('click');
    await wrapper.get('[aria-label="Gold"]').trigger('click');
    expect(wrapper.emitted('select')).toEqual([['gold']]);
    wrapper.unmount();
  });

  it('tries colours from the system dialog live, and chooses the one committed', async () => {
    const wrapper = chooser('sapphire');
    const input = wrapper.get('input[type="color"]').element as HTMLInputElement;
    let opened = '';
    input.showPicker = () => {
      opened = input.value;
    };
    await wrapper.get('.add-custom').trigger('click');
    await flushPromises();
    expect([opened, reports]).toEqual(['#d67a3e', [{ open: true, kind: 'color' }]]);

    input.value = '#AA0011';
    await wrapper.get('input[type="color"]').trigger('input');
    input.value = '#bb2233';
    await wrapper.get('input[type="color"]').trigger('change');
    await flushPromises();
    expect(wrapper.emitted('preview')).toEqual([['#aa0011']]);
    expect(wrapper.emitted('select')).toEqual([['#bb2233']]);
    expect(wrapper.emitted('dismiss')).toBeUndefined();
    expect(reports).toEqual([{ open: true, kind: 'color' }, { open: false }]);

    // The next opening starts at the colour committed, which now has its swatch.
    expect(radios(wrapper).slice(-1)[0]?.name).toBe('Custom');
    await wrapper.get('.add-custom').trigger('click');
    await flushPromises();
    expect(opened).toBe('#bb2233');
    wrapper.unmount();
  });

  it('ends the dialog dismissed when a swatch is chosen meanwhile', async () => {
    const wrapper = chooser('copper');
    const input = wrapper.get('input[type="color"]').element as HTMLInputElement;
    let clicked = 0;
    // An engine without showPicker: the input is clicked.
    Object.defineProperty(input, 'showPicker', { value: undefined });
    input.addEventListener('click', () => (clicked += 1));
    await wrapper.get('.add-custom').trigger('click');
    await flushPromises();
    await wrapper.get('[aria-label="Emerald"]').trigger('click');
    await flushPromises();
    expect(clicked).toBe(1);
    expect(wrapper.emitted('dismiss')).toEqual([[]]);
    expect(wrapper.emitted('select')).toEqual([['emerald']]);
    expect(reports).toEqual([{ open: true, kind: 'color' }, { open: false }]);
    wrapper.unmount();
  });
});
