import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { flushPromises, mount } from '@vue/test-utils';
import { createPinia, setActivePinia } from 'pinia';
import { createFakeBridge, setBridge, type FakeHandler } from '../ipc/fake';
import { useAppearanceStore } from '../stores/appearance';
import { useDiceStore } from '../stores/dice';
import { useSessionStore } from '../stores/session';
import { ONE_PIXEL, text } from '../trayImage/testPictures';
import AppearanceSection from './AppearanceSection.vue';

// The web engine's decoder is not here; any picture decodes to a JPEG.
vi.mock('../trayImage/browserPictures', () => ({
  browserPictures: {
    naturalSize: async () => ({ width: 1, height: 1 }),
    decode: async (_: Blob, size: { width: number; height: number }) => ({ ...size, close: () => undefined }),
    encodeJpeg: async () => Uint8Array.from([0xff, 0xd8, 0xff, 0xd9]),
  },
}));

function backend(handlers: Record<string, FakeHandler> = {}) {
  const bridge = createFakeBridge({
    set_picker_open: () => null,
    save_appearance: () => null,
    save_tray_image: () => null,
    remove_tray_image: () => null,
    ...handlers,
  });
  setBridge(bridge);
  return bridge;
}

beforeEach(() => {
  setActivePinia(createPinia());
  backend();
});
afterEach(() => setBridge(null));

function section() {
  return mount(AppearanceSection, { attachTo: document.body });
}

/** Hands `file` to the hidden chooser as the file dialog does; returns the values the input was given. */
function choose(wrapper: ReturnType<typeof section>, file: File): string[] {
  const input = wrapper.get('input[type="file"]').element as HTMLInputElement;
  const values: string[] = [];
  Object.defineProperty(input, 'files', { value: [file], configurable: true });
  Object.defineProperty(input, 'value', { set: (v: string) => values.push(v), get: () => '', configurable: true });
  input.dispatchEvent(new Event('change'));
  return values;
}

describe('AppearanceSection', () => {
  it('wires both choosers to the store: the dice colour changes and is saved', async () => {
    const bridge = backend();
    const wrapper = section();
    const appearance = useAppearanceStore();
    const groups = wrapper.findAll('[role="radiogroup"]');
    expect(groups.map((g) => document.getElementById(g.attributes('aria-labelledby')!)?.textContent)).toEqual([
      'Dice color',
      'Tray color',
    ]);
    await wrapper.get('[aria-label="Sapphire"]').trigger('click');
    await wrapper.get('[aria-label="Wine"]').trigger('click');
    await flushPromises();
    expect([appearance.diceHex, appearance.trayHex]).toEqual(['#3f78dc', '#4a1d29']);
    expect(bridge.calls.map((c) => c.args)).toEqual([
      { diceColor: 'sapphire', trayColor: 'dark-felt' },
      { diceColor: 'sapphire', trayColor: 'wine' },
    ]);
    wrapper.unmount();
  });

  it('hints at dice that are hard to see only while the 3D dice are on', async () => {
    const wrapper = section();
    const appearance = useAppearanceStore();
    const dice = useDiceStore();
    appearance.hydrate({ diceColor: 'onyx', trayColor: 'slate' });
    dice.hydrate(false, false);
    await flushPromises();
    const hint = () => wrapper.get('.hint').text();
    expect(hint()).toBe('');
    dice.hydrate(true, false);
    await flushPromises();
    expect(hint()).toBe('The dice may be hard to see on this tray.');
    appearance.trayImageUrl = 'data:image/jpeg;base64,AAAA';
    await flushPromises();
    expect(hint()).toBe('');
    wrapper.unmount();
  });

  it('opens the file dialog in a picker period and takes a chosen picture, announcing it', async () => {
    const bridge = backend();
    const wrapper = section();
    const input = wrapper.get('input[type="file"]');
    expect(input.attributes('accept')).toBe('image/*');
    let clicked = 0;
    input.element.addEventListener('click', () => (clicked += 1));
    await wrapper.get('button.secondary').trigger('click');
    await flushPromises();
    expect([clicked, bridge.calls.map((c) => [c.name, c.args])]).toEqual([
      1,
      [['set_picker_open', { open: true, kind: 'file' }]],
    ]);

    const values = choose(wrapper, new File([ONE_PIXEL.png], 'one.png', { type: 'image/png' }));
    await flushPromises();
    expect(values).toEqual(['']);
    expect(bridge.calls.map((c) => c.name)).toEqual(['set_picker_open', 'set_picker_open', 'save_tray_image']);
    expect(useSessionStore().spoken.text).toBe('Image chosen.');
    expect(
      wrapper
        .findAll('button')
        .map((b) => b.text())
        .slice(-2),
    ).toEqual(['Remove image', 'Choose image']);
    wrapper.unmount();
  });

  it('shows why a picture was refused under the row, and a failed removal', async () => {
    backend({
      remove_tray_image: () => {
        throw new Error('Permission denied');
      },
    });
    const wrapper = section();
    const session = useSessionStore();
    choose(wrapper, new File([text('<svg/>')], 'drawing.png'));
    await flushPromises();
    const message = wrapper.get('.image-message');
    expect([message.attributes('role'), message.text(), session.spoken.count]).toEqual([
      'status',
      "SVG drawings can't be used. Choose a photo or a PNG.",
      0,
    ]);
    useAppearanceStore().hasTrayImage = true;
    await flushPromises();
    await wrapper.get('button.quiet').trigger('click');
    await flushPromises();
    expect(wrapper.get('.image-message').text()).toBe("Couldn't remove the image.");
    wrapper.unmount();
  });

  it('ends an open dialog and drops the previews when it goes away', async () => {
    const bridge = backend();
    const wrapper = section();
    const appearance = useAppearanceStore();
    await wrapper.get('button.secondary').trigger('click');
    appearance.previewDiceColor('#123456');
    wrapper.unmount();
    await flushPromises();
    expect(bridge.calls.map((c) => c.args)).toEqual([{ open: true, kind: 'file' }, { open: false }]);
    expect(appearance.diceHex).toBe('#d67a3e');
  });
});
