import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { flushPromises, mount, type DOMWrapper, type VueWrapper } from '@vue/test-utils';
import { createPinia, setActivePinia } from 'pinia';
import SettingsView from './SettingsView.vue';
import { createFakeBridge, setBridge, settingsCommands, sharingCommands, type FakeHandler } from '../ipc/fake';
import type { ShortcutStatus } from '../ipc/commands';
import { useAppearanceStore } from '../stores/appearance';
import { useSessionStore } from '../stores/session';
import { useSettingsStore } from '../stores/settings';
import { useShareStore } from '../stores/share';
import { useSoundsStore } from '../stores/sounds';
import { useUpdatesStore } from '../stores/updates';

let mounted: VueWrapper[] = [];

beforeEach(() => setActivePinia(createPinia()));
afterEach(() => {
  for (const page of mounted) page.unmount();
  mounted = [];
  setBridge(null);
});

function backend(handlers: Record<string, FakeHandler> = {}, version = '1.2.3') {
  const bridge = createFakeBridge({ ...sharingCommands(), ...settingsCommands(), ...handlers }, version);
  setBridge(bridge);
  return bridge;
}

async function open() {
  const page = mount(SettingsView, { attachTo: document.body });
  mounted.push(page);
  await flushPromises();
  return page;
}

/** A control's name as assistive technology gives it: its label, the element labelling it, or its text. */
function nameOf(control: DOMWrapper<Element>): string {
  const labelledby = control.attributes('aria-labelledby');
  if (labelledby) return document.getElementById(labelledby)?.textContent?.trim() ?? '';
  return control.attributes('aria-label') ?? control.text();
}

function button(page: VueWrapper, name: string) {
  const found = page.findAll('button').find((b) => nameOf(b) === name);
  if (!found) throw new Error(`no button ${name}`);
  return found;
}

/** Records a shortcut with the page's recorder, as the user presses it. */
async function recordShortcut(page: VueWrapper, code: string): Promise<void> {
  await button(page, 'Change shortcut').trigger('click');
  document.dispatchEvent(new KeyboardEvent('keydown', { code, key: code, ctrlKey: true, altKey: true }));
  await flushPromises();
}

const shortcutLine = (page: VueWrapper) => page.get('.settings-section .line.error').text();
const registered = (accelerator: string): ShortcutStatus => ({ kind: 'registered', accelerator });

describe('SettingsView', () => {
  it('asks for the sharing status on arrival with a quiet message line, and saves the name on leaving', async () => {
    const bridge = createFakeBridge({
      ...sharingCommands(),
      discord_status: () => ({ saved: true, sharing: true, name: 'Ada' }),
    });
    setBridge(bridge);
    const share = useShareStore();
    share.say('Webhook removed.', 'information');
    const page = mount(SettingsView);
    await flushPromises();
    expect(page.get('.share-panel .message').text()).toBe('');
    expect(page.get<HTMLInputElement>('input[type="text"]').element.value).toBe('Ada');
    expect(page.find('[aria-label="Send a test to Discord"]').exists()).toBe(true);

    share.nameDraft = 'Bea';
    page.unmount();
    await flushPromises();
    expect(bridge.calls.filter((call) => call.kind !== 'shell').map((call) => [call.name, call.args])).toEqual([
      ['discord_status', {}],
      ['save_discord_name', { name: 'Bea' }],
    ]);
    expect(share.name).toBe('Bea');
  });

  it('shows its sections in order, with their labels, and the version in the footer', async () => {
    backend();
    const page = await open();
    expect(page.findAll('h2').map((h) => h.text())).toEqual([
      'Global shortcut',
      'Dice sounds',
      'Favorites',
      'Appearance',
      'Allow links and commands to roll',
      'Share rolls to Discord',
    ]);
    // The appearance section's own controls are its own tests' matter.
    const own = page.findAll('button').filter((b) => !b.element.closest('.appearance-section'));
    expect(own.map(nameOf)).toEqual([
      'Change shortcut',
      'Dice sounds',
      'Play the sound for a natural 20',
      'Choose sound for a natural 20',
      'Sound for a natural 20',
      'Play the sound for a natural 1',
      'Choose sound for a natural 1',
      'Sound for a natural 1',
      'Manage favorites',
      'Allow links and commands to roll',
      'Save the webhook link',
      'Download page, opens in your browser',
      'Help & Guides, opens in your browser',
      'Quit Quillmar',
      'Third-party licenses',
    ]);
    expect(page.get('.settings-footer').text()).toBe('Quillmar 1.2.3 · Third-party licenses');
  });

  it('shows the update panel only while updates are supported, after the favourites', async () => {
    backend();
    const updates = useUpdatesStore();
    updates.supported = true;
    const page = await open();
    expect(page.findAll('h2').map((h) => h.text())).toEqual([
      'Global shortcut',
      'Dice sounds',
      'Favorites',
      'Appearance',
      'Updates',
      'Allow links and commands to roll',
      'Share rolls to Discord',
    ]);
    updates.supported = false;
    await flushPromises();
    expect(page.find('.updates-panel').exists()).toBe(false);
  });

  it('shows "Quillmar" alone when the version is not known', async () => {
    backend({ 'plugin:app|version': () => Promise.reject(new Error('no version')) });
    const page = await open();
    expect(page.get('.settings-footer').text()).toBe('Quillmar · Third-party licenses');
  });

  it('clears the update announcement on arrival and drops colour previews on leaving', async () => {
    backend();
    const updates = useUpdatesStore();
    updates.announcement = 'Up to date';
    const appearance = useAppearanceStore();
    const page = await open();
    expect(updates.announcement).toBe('');
    appearance.dicePreview = '#123456';
    page.unmount();
    mounted = [];
    expect(appearance.dicePreview).toBeNull();
  });

  it('tells of a fallback at start; a shortcut in use keeps the old one; a free one clears the line', async () => {
    let answer: (accelerator: string) => ShortcutStatus = (accelerator) => ({ kind: 'conflict', accelerator });
    const bridge = backend({ set_shortcut: ({ args }) => answer(String(args['accelerator'])) });
    const settings = useSettingsStore();
    settings.hydrate('Control+F9', registered('Alt+Shift+D'));
    const page = await open();
    expect(page.get('kbd').text()).toBe('Alt+Shift+D');
    expect(shortcutLine(page)).toBe('Control+F9 could not be registered. Alt+Shift+D is active for now.');

    await recordShortcut(page, 'KeyP');
    expect(shortcutLine(page)).toBe('Control+Alt+P is in use by another app. Your previous shortcut still works.');
    expect(page.get('kbd').text()).toBe('Alt+Shift+D');

    answer = registered;
    await recordShortcut(page, 'KeyJ');
    expect(shortcutLine(page)).toBe('');
    expect(page.get('kbd').text()).toBe('Control+Alt+J');
    expect(bridge.calls.filter((c) => c.name.includes('shortcut')).map((c) => [c.name, c.args])).toEqual([
      ['set_shortcut', { accelerator: 'Control+Alt+P' }],
      ['set_shortcut', { accelerator: 'Control+Alt+J' }],
      ['save_shortcut', { shortcut: 'Control+Alt+J' }],
    ]);
  });

  it.each<[string, ShortcutStatus | null, FakeHandler, string]>([
    [
      'with no shortcut working, a refused one',
      { kind: 'conflict', accelerator: 'Alt+Shift+D' },
      ({ args }) => ({ kind: 'invalid', accelerator: args['accelerator'] }),
      "That shortcut can't be used.",
    ],
    [
      'a failing check',
      registered('Alt+Shift+D'),
      () => Promise.reject(new Error('no backend')),
      "That shortcut can't be used. Your previous shortcut still works.",
    ],
  ])('%s shows its outcome', async (_, status, setShortcut, line) => {
    backend({ set_shortcut: setShortcut });
    useSettingsStore().hydrate('Alt+Shift+D', status);
    const page = await open();
    await recordShortcut(page, 'KeyK');
    expect(shortcutLine(page)).toBe(line);
    expect(page.get('kbd').text()).toBe('Alt+Shift+D');
  });

  it('keeps the recorder busy while the shortcut is checked', async () => {
    let reply: (status: ShortcutStatus) => void = () => undefined;
    backend({ set_shortcut: () => new Promise((resolve) => (reply = resolve)) });
    const page = await open();
    await recordShortcut(page, 'KeyJ');
    expect(button(page, 'Change shortcut').attributes('disabled')).toBeDefined();
    reply(registered('Control+Alt+J'));
    await flushPromises();
    expect(button(page, 'Change shortcut').attributes('disabled')).toBeUndefined();
  });

  it('puts a failed download page on the shortcut line until the next press or recording', async () => {
    let fail = true;
    const bridge = backend({
      'plugin:opener|open_url': () => (fail ? Promise.reject(new Error('refused')) : null),
    });
    const page = await open();
    await button(page, 'Download page, opens in your browser').trigger('click');
    await flushPromises();
    expect(shortcutLine(page)).toBe('Could not open the download page.');
    await button(page, 'Change shortcut').trigger('click');
    expect(shortcutLine(page)).toBe('');
    await button(page, 'Cancel shortcut change').trigger('click');

    await button(page, 'Download page, opens in your browser').trigger('click');
    await flushPromises();
    fail = false;
    await button(page, 'Download page, opens in your browser').trigger('click');
    await flushPromises();
    expect(shortcutLine(page)).toBe('');
    const opened = bridge.calls.filter((c) => c.name === 'plugin:opener|open_url').map((c) => c.args['url']);
    expect(opened).toEqual(['https://quillmar.app/', 'https://quillmar.app/', 'https://quillmar.app/']);
  });

  it('changes the links note at once, even when saving fails', async () => {
    backend({ save_allow_links: () => Promise.reject(new Error('disk full')) });
    const page = await open();
    const toggle = button(page, 'Allow links and commands to roll');
    const note = page.get(`#${toggle.attributes('aria-describedby')}`);
    expect(note.text()).toBe('Links and commands can roll dice.');
    await toggle.trigger('click');
    expect(note.text()).toBe('Links and commands only open Quillmar.');
    expect(toggle.attributes('aria-checked')).toBe('false');
    await flushPromises();
    expect(useSettingsStore().saveFailed).toBe(true);
  });

  it('quits through the backend, and a failure does nothing', async () => {
    const bridge = backend({ quit_app: () => Promise.reject(new Error('cannot')) });
    const page = await open();
    await button(page, 'Quit Quillmar').trigger('click');
    await flushPromises();
    expect(bridge.calls.map((c) => c.name)).toContain('quit_app');
    expect(page.find('.settings-page').exists()).toBe(true);
  });

  it('opens the favourites and the licences, and gives the focus back to the licences button', async () => {
    backend();
    const session = useSessionStore();
    session.go('settings');
    let page = await open();
    await button(page, 'Manage favorites').trigger('click');
    expect(session.view).toBe('favorites');
    session.back();
    await button(page, 'Third-party licenses').trigger('click');
    expect(session.view).toBe('licenses');
    page.unmount();
    mounted = [];

    session.back();
    page = await open();
    expect(document.activeElement).toBe(button(page, 'Third-party licenses').element);
  });

  it('disables the natural switches while dice sounds are off, and Play still plays', async () => {
    backend({ save_sounds: () => null });
    const sounds = useSoundsStore();
    const play = vi.spyOn(sounds, 'play').mockResolvedValue();
    const page = await open();
    const natural = () => page.findAll('.sound-row [role="switch"]').map((s) => s.attributes('disabled') !== undefined);
    expect(natural()).toEqual([false, false]);
    await button(page, 'Dice sounds').trigger('click');
    await flushPromises();
    expect(sounds.switches.dice).toBe(false);
    expect(natural()).toEqual([true, true]);
    await button(page, 'Sound for a natural 1').trigger('click');
    expect(sounds.switches.naturalOne).toBe(true);
    await button(page, 'Play the sound for a natural 1').trigger('click');
    expect(play).toHaveBeenCalledWith('one');
  });

  it('offers the default sound back only while a custom one is chosen', async () => {
    backend({ remove_sound: () => null });
    const sounds = useSoundsStore();
    sounds.custom.twenty = true;
    const page = await open();
    expect(
      page
        .findAll('button')
        .filter((b) => b.text() === 'Use default')
        .map(nameOf),
    ).toEqual(['Use default sound for a natural 20']);
    await button(page, 'Use default sound for a natural 20').trigger('click');
    await flushPromises();
    expect(sounds.custom.twenty).toBe(false);
    expect(page.findAll('button').some((b) => b.text() === 'Use default')).toBe(false);
  });

  it('chooses a sound for the row pressed in a file picker period, and the same file twice', async () => {
    const bridge = backend({ set_picker_open: () => null });
    const sounds = useSoundsStore();
    const choose = vi.spyOn(sounds, 'chooseSound').mockResolvedValue(true);
    const session = useSessionStore();
    const page = await open();
    const input = page.get<HTMLInputElement>('input[type="file"]');
    expect(input.attributes()).toMatchObject({ accept: 'audio/*', tabindex: '-1', 'aria-hidden': 'true' });
    const opened = vi.spyOn(input.element, 'click').mockImplementation(() => undefined);
    // The chooser is emptied before the check runs, so that the next choice is a change even for the same file.
    const steps: string[] = [];
    vi.spyOn(input.element, 'value', 'set').mockImplementation((value) => steps.push(`value=${value}`));
    choose.mockImplementation(async (slot) => {
      steps.push(`choose ${slot}`);
      return true;
    });
    const file = new File([new Uint8Array([1, 2, 3])], 'ding.wav', { type: 'audio/wav' });

    for (const round of [1, 2]) {
      await button(page, 'Choose sound for a natural 1').trigger('click');
      await flushPromises();
      expect(opened).toHaveBeenCalledTimes(round);
      Object.defineProperty(input.element, 'files', { value: [file], configurable: true });
      await input.trigger('change');
      await flushPromises();
    }
    expect(steps).toEqual(['value=', 'choose one', 'value=', 'choose one']);
    expect(choose.mock.calls).toEqual([
      ['one', file],
      ['one', file],
    ]);
    expect(session.spoken).toEqual({ text: 'Sound chosen.', count: 2 });
    expect(bridge.calls.filter((c) => c.name === 'set_picker_open').map((c) => c.args)).toEqual([
      { open: true, kind: 'file' },
      { open: false },
      { open: true, kind: 'file' },
      { open: false },
    ]);
  });

  it('announces nothing when the chosen sound is refused, and shows the message under the rows', async () => {
    backend({ set_picker_open: () => null });
    const sounds = useSoundsStore();
    vi.spyOn(sounds, 'chooseSound').mockImplementation(async () => {
      sounds.message = 'That sound file is larger than 2 MB.';
      return false;
    });
    const session = useSessionStore();
    const page = await open();
    const input = page.get<HTMLInputElement>('input[type="file"]');
    vi.spyOn(input.element, 'click').mockImplementation(() => undefined);
    await button(page, 'Choose sound for a natural 20').trigger('click');
    await flushPromises();
    Object.defineProperty(input.element, 'files', { value: [new File(['x'], 'big.mp3')], configurable: true });
    await input.trigger('change');
    await flushPromises();
    expect(session.spoken.count).toBe(0);
    expect(page.get('.sounds-message').text()).toBe('That sound file is larger than 2 MB.');
    expect(page.get('.sounds-message').classes()).toContain('error');
  });

  it('ends a file picker period left open when the page goes away', async () => {
    const bridge = backend({ set_picker_open: () => null });
    const page = await open();
    vi.spyOn(page.get<HTMLInputElement>('input[type="file"]').element, 'click').mockImplementation(() => undefined);
    await button(page, 'Choose sound for a natural 20').trigger('click');
    page.unmount();
    mounted = [];
    await flushPromises();
    expect(bridge.calls.filter((c) => c.name === 'set_picker_open').map((c) => c.args)).toEqual([
      { open: true, kind: 'file' },
      { open: false },
    ]);
  });
});
