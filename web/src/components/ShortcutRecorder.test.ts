import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { flushPromises, mount, type VueWrapper } from '@vue/test-utils';
import { createPinia, setActivePinia, type Pinia } from 'pinia';
import ShortcutRecorder from './ShortcutRecorder.vue';
import { useSessionStore } from '../stores/session';

let pinia: Pinia;
let mounted: VueWrapper[] = [];

beforeEach(() => {
  pinia = createPinia();
  setActivePinia(pinia);
});
afterEach(() => {
  for (const wrapper of mounted) wrapper.unmount();
  mounted = [];
  vi.restoreAllMocks();
});

function recorder(props: Record<string, unknown>) {
  const wrapper = mount(ShortcutRecorder, {
    props: { accelerator: '', ...props },
    global: { plugins: [pinia] },
    attachTo: document.body,
  });
  mounted.push(wrapper);
  return wrapper;
}

/** A key press on the document, as the user's; returns whether its default was prevented. */
function press(
  code: string,
  held: { ctrl?: boolean; alt?: boolean; shift?: boolean; meta?: boolean } = {},
  key = code,
): boolean {
  const event = new KeyboardEvent('keydown', {
    code,
    key,
    ctrlKey: !!held.ctrl,
    altKey: !!held.alt,
    shiftKey: !!held.shift,
    metaKey: !!held.meta,
    bubbles: true,
    cancelable: true,
  });
  document.body.dispatchEvent(event);
  return event.defaultPrevented;
}

async function startRecording(wrapper: VueWrapper) {
  await wrapper.get('button').trigger('click');
  await flushPromises();
}

describe('ShortcutRecorder showing', () => {
  it.each([
    [{ accelerator: 'Alt+Shift+D' }, 'Alt+Shift+D', 'Change', undefined],
    [{ accelerator: 'Alt+Shift+D', emptyText: 'None', name: 'shortcut' }, 'Alt+Shift+D', 'Change', 'Change shortcut'],
    [{ emptyText: 'None', name: 'shortcut' }, 'None', 'Set', 'Set shortcut'],
    [{}, '', 'Change', undefined],
  ])('%o', (props, shown, button, label) => {
    const wrapper = recorder(props);
    expect(wrapper.find('.shortcut-recorder').text().replace(button, '').trim()).toBe(shown);
    expect(wrapper.get('button').text()).toBe(button);
    expect(wrapper.get('button').attributes('aria-label')).toBe(label);
  });

  it('shows key symbols on macOS', () => {
    vi.spyOn(navigator, 'userAgent', 'get').mockReturnValue('Mozilla/5.0 (Macintosh; Intel Mac OS X 13_0)');
    expect(recorder({ accelerator: 'Shift+Super+K' }).get('kbd').text()).toBe('⇧⌘K');
  });

  it('disables its button while busy, and takes the focus back from the page afterwards', async () => {
    const wrapper = recorder({ accelerator: 'Alt+Shift+D', busy: true });
    expect(wrapper.get('button').attributes('disabled')).toBeDefined();
    (document.activeElement as HTMLElement | null)?.blur();
    await wrapper.setProps({ busy: false });
    await flushPromises();
    expect(document.activeElement).toBe(wrapper.get('button').element);
  });

  it('leaves the focus where it is when it is not on the page body', async () => {
    const wrapper = recorder({ accelerator: 'Alt+Shift+D', busy: true });
    const other = document.createElement('input');
    document.body.appendChild(other);
    other.focus();
    await wrapper.setProps({ busy: false });
    await flushPromises();
    expect(document.activeElement).toBe(other);
    other.remove();
  });
});

describe('ShortcutRecorder recording', () => {
  it('starts: tells the page and the session, and offers Cancel with the focus', async () => {
    const wrapper = recorder({ accelerator: 'Alt+Shift+D', name: 'shortcut' });
    await startRecording(wrapper);
    expect(wrapper.emitted('start')).toHaveLength(1);
    expect(useSessionStore().recordingShortcut).toBe(true);
    expect(wrapper.text()).toContain('Press the new shortcut');
    const cancel = wrapper.get('button');
    expect(cancel.text()).toBe('Cancel');
    expect(cancel.attributes('aria-label')).toBe('Cancel shortcut change');
    expect(document.activeElement).toBe(cancel.element);
  });

  it.each([
    ['KeyK', { meta: true, shift: true }, 'Shift+Super+K'],
    ['Digit5', { ctrl: true, alt: true }, 'Control+Alt+5'],
    ['KeyD', { alt: true, shift: true }, 'Alt+Shift+D'],
  ])('%s with %o records %s and ends', async (code, held, accelerator) => {
    const wrapper = recorder({ accelerator: 'Alt+Shift+D' });
    await startRecording(wrapper);
    expect(press(code, held)).toBe(true);
    await flushPromises();
    expect(wrapper.emitted('record')).toEqual([[accelerator]]);
    expect(useSessionStore().recordingShortcut).toBe(false);
    expect(wrapper.get('button').text()).toBe('Change');
    expect(document.activeElement).toBe(wrapper.get('button').element);
  });

  it.each([
    ['KeyK', { shift: true }, false, 'Shift alone is left alone'],
    ['KeyK', {}, false, 'no modifier is left alone'],
    ['BracketLeft', { ctrl: true }, true, 'an unnamed key is swallowed'],
    ['F13', { alt: true }, true, 'F13 has no name'],
  ])(
    '%s with %o is not recorded and recording goes on (default prevented: %s; %s)',
    async (code, held, prevented, _why) => {
      const wrapper = recorder({ accelerator: 'Alt+Shift+D' });
      await startRecording(wrapper);
      expect(press(code, held)).toBe(prevented);
      await flushPromises();
      expect(wrapper.emitted('record')).toBeUndefined();
      expect(useSessionStore().recordingShortcut).toBe(true);
      expect(wrapper.text()).toContain('Press the new shortcut');
    },
  );

  it('Escape ends recording, claimed so the popover stays open, and the accelerator stays', async () => {
    const wrapper = recorder({ accelerator: 'Alt+Shift+D' });
    await startRecording(wrapper);
    expect(press('Escape', {}, 'Escape')).toBe(true);
    await flushPromises();
    expect(wrapper.emitted('record')).toBeUndefined();
    expect(useSessionStore().recordingShortcut).toBe(false);
    expect(wrapper.get('kbd').text()).toBe('Alt+Shift+D');
    expect(document.activeElement).toBe(wrapper.get('button').element);
  });

  it('Cancel ends recording', async () => {
    const wrapper = recorder({ accelerator: 'Alt+Shift+D' });
    await startRecording(wrapper);
    await wrapper.get('button').trigger('click');
    await flushPromises();
    expect(useSessionStore().recordingShortcut).toBe(false);
    expect(press('KeyP', { ctrl: true })).toBe(false);
    expect(wrapper.emitted('record')).toBeUndefined();
  });

  it('going away while recording stops listening and clears the session flag', async () => {
    const wrapper = recorder({ accelerator: 'Alt+Shift+D' });
    await startRecording(wrapper);
    wrapper.unmount();
    mounted = [];
    expect(useSessionStore().recordingShortcut).toBe(false);
    expect(press('KeyP', { ctrl: true })).toBe(false);
  });

  it('offers focus() for its page', () => {
    const wrapper = recorder({ accelerator: 'Alt+Shift+D' });
    (wrapper.vm as unknown as { focus: () => void }).focus();
    expect(document.activeElement).toBe(wrapper.get('button').element);
  });
});
