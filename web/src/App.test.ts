import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { flushPromises, mount, type VueWrapper } from '@vue/test-utils';
import { createPinia, setActivePinia } from 'pinia';
import { nextTick } from 'vue';
import App from './App.vue';
import { createFakeBridge, setBridge, type FakeBridge, type FakeHandler } from './ipc/fake';
import { openPicker } from './frame/pickerPeriod';
import { firstRunLoadState } from './ipc/firstRunReply';
import { useAppearanceStore } from './stores/appearance';
import { useBuilderStore } from './stores/builder';
import { useDiceStore } from './stores/dice';
import { useFavoritesStore } from './stores/favorites';
import { useSessionStore } from './stores/session';
import { useShareStore } from './stores/share';

const dice = vi.hoisted(() => ({ faces: [] as number[] }));
vi.mock('./roll/dieSource', async (importOriginal) => {
  const real = await importOriginal<typeof import('./roll/dieSource')>();
  const source = real.createDieSource(() => {
    const face = dice.faces.shift();
    if (face === undefined) throw new Error('no scripted face left');
    return face - 1;
  });
  return { ...real, defaultDieSource: () => source };
});

// This machine has no WebGL: the dice package fails as it does where a drawing context cannot be made.
const scene = vi.hoisted(() => ({ boxes: 0 }));
vi.mock('@3d-dice/dice-box-threejs', () => ({
  default: class {
    constructor() {
      scene.boxes++;
      throw new Error('Error creating WebGL context.');
    }
  },
}));

function loadedState(overrides: Record<string, unknown> = {}) {
  return firstRunLoadState(overrides);
}

function backend(overrides: Record<string, FakeHandler> = {}): Record<string, FakeHandler> {
  return {
    load_state: () => loadedState(),
    shortcut_status: () => ({ kind: 'registered', accelerator: 'Alt+Shift+D' }),
    take_pending_roll: () => null,
    perf_mode: () => false,
    set_popover_size: ({ args }) => args,
    hide_popover: () => null,
    ...overrides,
  };
}

interface Started {
  wrapper: VueWrapper;
  bridge: FakeBridge;
  invoked: () => string[];
  status: () => string;
  announced: () => string;
}

let mounted: VueWrapper | null = null;

async function start(handlers: Record<string, FakeHandler>): Promise<Started> {
  const bridge = createFakeBridge(handlers);
  setBridge(bridge);
  const pinia = createPinia();
  setActivePinia(pinia);
  const wrapper = mount(App, { global: { plugins: [pinia] }, attachTo: document.body });
  mounted = wrapper;
  await flushPromises();
  return {
    wrapper,
    bridge,
    invoked: () => bridge.calls.filter((call) => call.kind !== 'shell').map((call) => call.name),
    status: () => wrapper.get('.status-line').text(),
    announced: () => wrapper.get('[aria-live="polite"]').text(),
  };
}

/** A reply the test gives later. */
function deferred<T>() {
  let resolve!: (value: T) => void;
  let reject!: (error: Error) => void;
  const promise = new Promise<T>((res, rej) => {
    resolve = res;
    reject = rej;
  });
  return { promise, resolve, reject };
}

beforeEach(() => {
  dice.faces.length = 0;
  scene.boxes = 0;
  localStorage.clear();
});

afterEach(() => {
  mounted?.unmount();
  mounted = null;
  setBridge(null);
});

describe('the start sequence', () => {
  it('asks load_state and shortcut_status together, then take_pending_roll and at once perf_mode, then the rest', async () => {
    const state = deferred<unknown>();
    const shortcut = deferred<unknown>();
    const pending = deferred<unknown>();
    const { bridge, invoked } = await start(
      backend({
        load_state: () => state.promise,
        shortcut_status: () => shortcut.promise,
        take_pending_roll: () => pending.promise,
        app_info: () => ({ version: '1.0.1', updatesSupported: true }),
        update_check_due: () => false,
        discord_status: () => ({ saved: false, sharing: false, name: '' }),
      }),
    );
    expect(invoked()).toEqual(['load_state', 'shortcut_status']);
    expect([...bridge.listening]).toEqual([
      'popover-visibility',
      'pending-roll',
      'navigate',
      'favorite-shortcuts-unavailable',
    ]);
    expect(
      bridge.calls.filter((call) => call.name === 'plugin:event|listen').map((call) => call.args['event']),
    ).toEqual(['popover-visibility', 'pending-roll', 'navigate', 'favorite-shortcuts-unavailable']);

    state.resolve(loadedState({ appearance: { diceColor: 'copper', trayColor: 'dark-felt', trayImage: true } }));
    await flushPromises();
    expect(invoked()).toEqual(['load_state', 'shortcut_status']);

    shortcut.resolve({ kind: 'registered', accelerator: 'Alt+Shift+D' });
    await flushPromises();
    // perf_mode does not wait for the pending roll.
    expect(invoked()).toEqual([
      'load_state',
      'shortcut_status',
      'take_pending_roll',
      'perf_mode',
      'discord_status',
      'app_info',
      'load_tray_image',
      'update_check_due',
    ]);
  });

  it('runs only the benchmark in performance mode, which reports its failure with perf_report', async () => {
    const reports: unknown[] = [];
    const { invoked } = await start(
      backend({
        perf_mode: () => true,
        perf_report: ({ args }) => {
          reports.push(args);
          return null;
        },
      }),
    );
    await vi.waitFor(() => expect(reports).toHaveLength(1));
    expect(invoked()).toEqual(['load_state', 'shortcut_status', 'take_pending_roll', 'perf_mode', 'perf_report']);
    // No faces are scripted, so the first warm-up roll fails.
    expect(reports).toEqual([{ report: 'failed: no scripted face left' }]);
  });

  it('asks for the tray picture only when one is stored, and sets it on the root element', async () => {
    const jpeg = new Uint8Array([0xff, 0xd8, 0xff, 0xe0]);
    const { invoked } = await start(
      backend({
        load_state: () => loadedState({ appearance: { diceColor: 'onyx', trayColor: 'wine', trayImage: true } }),
        load_tray_image: () => jpeg,
      }),
    );
    expect(invoked()).toContain('load_tray_image');
    expect(document.documentElement.style.getPropertyValue('--tray-image')).toBe(
      'url("data:image/jpeg;base64,/9j/4A==")',
    );
  });

  it('survives a backend that has none of its commands', async () => {
    const { wrapper, status, invoked } = await start({});
    expect(invoked()).toEqual([
      'load_state',
      'shortcut_status',
      'take_pending_roll',
      'perf_mode',
      'discord_status',
      'app_info',
    ]);
    expect(status()).toBe("Couldn't load saved data.");
    expect(wrapper.get('h1').text()).toBe('Quillmar');
    expect(wrapper.text()).toContain('No favorites yet. Press Add to make one.');
    // No backend text is ever shown.
    expect(wrapper.text()).not.toContain('not found');
  });

  it('reports files that were reset for the rest of the run', async () => {
    const { status } = await start(backend({ load_state: () => loadedState({ recovered: ['settings.json'] }) }));
    expect(status()).toBe('Some saved data could not be read and was reset.');
  });

  it('shows the favourites tip on the first start on this computer only', async () => {
    const first = await start(backend());
    expect(first.wrapper.text()).toContain('Choose Manage to edit your favorites.');
    first.wrapper.unmount();
    mounted = null;
    const second = await start(backend());
    expect(second.wrapper.text()).not.toContain('Choose Manage to edit your favorites.');
  });
});

describe('pending rolls', () => {
  const shortcutFavorite = { kind: 'favorite', id: 'seed-stealth', source: 'shortcut' };
  const linkFavorite = { kind: 'favorite', id: 'seed-stealth', source: 'link' };

  it.each<[string, unknown, boolean, string | null]>([
    ['a favourite from its shortcut', shortcutFavorite, true, 'Stealth'],
    ['a favourite from its shortcut, links not allowed', shortcutFavorite, false, 'Stealth'],
    ['a favourite from a link', linkFavorite, true, 'Stealth'],
    ['a favourite from a link, links not allowed', linkFavorite, false, null],
    ['a roll from a link', { kind: 'roll', expression: '2d6+3' }, true, '2d6 + 3'],
    ['a roll from a link, links not allowed', { kind: 'roll', expression: '2d6+3' }, false, null],
    ['a favourite that no longer exists', { kind: 'favorite', id: 'gone', source: 'shortcut' }, true, null],
    ['a reply of another form', { kind: 'roll', expression: 7 }, true, null],
  ])('at start: %s', async (_, reply, allowLinks, title) => {
    dice.faces.push(9, 3, 4);
    const { wrapper } = await start(
      backend({
        load_state: () => loadedState({ allowLinks }),
        take_pending_roll: () => reply,
      }),
    );
    const shown = wrapper.find('.result-title');
    expect(shown.exists() ? shown.text() : null).toBe(title);
    expect(wrapper.text()).not.toContain('did not understand');
  });

  it('takes the request again on the event, only once started', async () => {
    const state = deferred<unknown>();
    let taken = 0;
    const { bridge, wrapper } = await start(
      backend({
        load_state: () => state.promise,
        take_pending_roll: () => (++taken === 2 ? { kind: 'roll', expression: '1d4' } : null),
      }),
    );
    bridge.emit('pending-roll', null);
    await flushPromises();
    expect(taken).toBe(0);
    state.resolve(loadedState());
    await flushPromises();
    expect(taken).toBe(1);
    dice.faces.push(2);
    bridge.emit('pending-roll', null);
    await flushPromises();
    expect(taken).toBe(2);
    expect(wrapper.get('.result-title').text()).toBe('1d4');
  });

  it('leaves the settings page for the home page, with an empty back stack', async () => {
    let reply: unknown = null;
    const { bridge, wrapper } = await start(backend({ take_pending_roll: () => reply }));
    const session = useSessionStore();
    session.go('favorites');
    session.go('settings');
    await nextTick();
    reply = shortcutFavorite;
    dice.faces.push(15);
    bridge.emit('pending-roll', null);
    await flushPromises();
    expect(session.view).toBe('quick');
    expect(session.history).toEqual([]);
    expect(wrapper.find('[aria-label="Back"]').exists()).toBe(false);
    expect(wrapper.get('.result-title').text()).toBe('Stealth');
  });

  it.each(['recordingShortcut', 'favoriteFormOpen'] as const)('drops a request while %s, and stays', async (flag) => {
    let reply: unknown = null;
    const { bridge, wrapper } = await start(backend({ take_pending_roll: () => reply }));
    const session = useSessionStore();
    session.go('settings');
    session[flag] = true;
    reply = shortcutFavorite;
    bridge.emit('pending-roll', null);
    await flushPromises();
    expect(session.view).toBe('settings');
    session[flag] = false;
    session.home();
    await flushPromises();
    // Nobody took it: it is not rolled later.
    expect(wrapper.get('.last-roll').text()).toContain('No rolls yet.');
  });

  it('says that a link was not understood, again for a second one, until the next roll', async () => {
    const notUnderstood = { kind: 'not_understood' };
    const { bridge, wrapper, status } = await start(backend({ take_pending_roll: () => notUnderstood }));
    expect(status()).toBe('Quillmar did not understand that link.');
    const session = useSessionStore();
    const seen: boolean[] = [];
    const stop = session.$subscribe(() => seen.push(session.linkNotUnderstood), { flush: 'sync' });
    bridge.emit('pending-roll', null);
    await flushPromises();
    stop();
    expect(seen).toEqual([false, true]);
    dice.faces.push(4);
    await wrapper.get('[aria-label="Roll d4"]').trigger('click');
    await flushPromises();
    expect(status()).toBe('');
  });

  it('does not say it with links not allowed', async () => {
    const { status } = await start(
      backend({
        load_state: () => loadedState({ allowLinks: false }),
        take_pending_roll: () => ({ kind: 'not_understood' }),
      }),
    );
    expect(status()).toBe('');
  });
});

describe('events', () => {
  it('navigate lands on the page with the home page beneath it', async () => {
    const { bridge, wrapper } = await start(backend());
    const session = useSessionStore();
    session.go('builder');
    bridge.emit('navigate', 'diagnostics');
    await nextTick();
    expect(wrapper.get('h1').text()).toBe('Diagnostics');
    await wrapper.get('[aria-label="Back"]').trigger('click');
    expect(session.view).toBe('quick');
    expect(wrapper.get('h1').text()).toBe('Quillmar');

    bridge.emit('navigate', 'settings');
    await nextTick();
    expect(wrapper.get('h1').text()).toBe('Settings');
    expect(wrapper.find('[aria-label="Settings"]').exists()).toBe(false);
    // A name outside the table leaves the frame on the home page.
    bridge.emit('navigate', 'elsewhere');
    await nextTick();
    expect(session.view).toBe('quick');
  });

  it('hiding the popover clears the link notice and the sharing notice', async () => {
    const { bridge, status } = await start(backend({ take_pending_roll: () => ({ kind: 'not_understood' }) }));
    useShareStore().notice = "Couldn't post to Discord.";
    await nextTick();
    expect(status()).toBe("Quillmar did not understand that link. Couldn't post to Discord.");
    bridge.emit('popover-visibility', false);
    await nextTick();
    expect(status()).toBe('');
  });

  it('hiding the popover reports an open native dialog closed and drops the colour previews', async () => {
    const { bridge } = await start(backend({ set_picker_open: () => null }));
    const dismissed = vi.fn();
    openPicker(document.createElement('input'), () => undefined, 'color', dismissed);
    useAppearanceStore().previewTrayColor('#123456');
    bridge.emit('popover-visibility', false);
    await flushPromises();
    expect(bridge.calls.filter((call) => call.name === 'set_picker_open').map((call) => call.args)).toEqual([
      { open: true, kind: 'color' },
      { open: false },
    ]);
    expect([dismissed.mock.calls.length, useAppearanceStore().trayHex]).toEqual([1, '#402f26']);
  });

  it('replaces the unavailable shortcuts with a list of texts, and ignores anything else', async () => {
    const { bridge } = await start(backend());
    const favorites = useFavoritesStore();
    bridge.emit('favorite-shortcuts-unavailable', ['seed-stealth']);
    expect(favorites.unavailable).toEqual(['seed-stealth']);
    bridge.emit('favorite-shortcuts-unavailable', 'seed-longsword');
    bridge.emit('favorite-shortcuts-unavailable', [1]);
    expect(favorites.unavailable).toEqual(['seed-stealth']);
  });

  it('releases its subscriptions when torn down', async () => {
    const { bridge, wrapper } = await start(backend());
    wrapper.unmount();
    mounted = null;
    await flushPromises();
    expect([...bridge.listening]).toEqual([]);
  });
});

describe('keyboard and header', () => {
  it('Escape hides the popover unless another handler claimed it; so does the close button', async () => {
    const { wrapper, invoked } = await start(
      backend({
        hide_popover: () => {
          throw new Error('window not found');
        },
      }),
    );
    const claim = (event: KeyboardEvent) => event.preventDefault();
    document.addEventListener('keydown', claim, { capture: true });
    document.dispatchEvent(new KeyboardEvent('keydown', { key: 'Escape', bubbles: true, cancelable: true }));
    document.removeEventListener('keydown', claim, { capture: true });
    expect(invoked().filter((name) => name === 'hide_popover')).toHaveLength(0);

    document.dispatchEvent(new KeyboardEvent('keydown', { key: 'Escape', bubbles: true, cancelable: true }));
    await wrapper.get('[aria-label="Close Quillmar"]').trigger('click');
    await flushPromises();
    expect(invoked().filter((name) => name === 'hide_popover')).toHaveLength(2);
    expect(wrapper.text()).not.toContain('window not found');
  });

  it('back from settings reached through favourites returns to favourites', async () => {
    const { wrapper } = await start(backend());
    const session = useSessionStore();
    await wrapper.get('[aria-label="Manage favorites"]').trigger('click');
    expect(wrapper.get('h1').text()).toBe('Favorites');
    await wrapper.get('[aria-label="Settings"]').trigger('click');
    expect(wrapper.get('h1').text()).toBe('Settings');
    await wrapper.get('[aria-label="Back"]').trigger('click');
    expect(wrapper.get('h1').text()).toBe('Favorites');
    expect(session.returnedFrom).toBe('settings');
  });

  it('keeps the focus on a control when the page change takes the focused one away', async () => {
    const { wrapper, bridge } = await start(backend());
    const focused = () => {
      const active = document.activeElement;
      return !active || active === document.body
        ? '(body)'
        : (active.getAttribute('aria-label') ?? active.textContent?.trim());
    };
    const press = async (selector: string) => {
      const control = wrapper.get(selector);
      (control.element as HTMLElement).focus();
      await control.trigger('click');
      await flushPromises();
    };
    await press('[aria-label="Settings"]');
    expect(focused()).toBe('Back');
    await press('[aria-label="Back"]');
    expect(focused()).toBe('Settings');
    await press('[aria-label="Manage favorites"]');
    expect(focused()).toBe('Back');
    await press('[aria-label="Back"]');
    expect(focused()).toBe('Manage favorites');
    // A page's own arrival rule comes after: a cancelled add puts the focus on Add.
    await press('.custom-roll');
    useBuilderStore().addReturn = 'cancelled';
    await press('[aria-label="Back"]');
    expect(focused()).toBe('Add favorite');
    // Through the tray menu, from a control of the home page.
    (wrapper.get('.custom-roll').element as HTMLElement).focus();
    bridge.emit('navigate', 'diagnostics');
    await flushPromises();
    expect(wrapper.get('h1').text()).toBe('Diagnostics');
    expect(focused()).toBe('Back');
  });

  it('titles the builder by what it is doing', async () => {
    const { wrapper } = await start(backend());
    await wrapper.get('[aria-label="Add favorite"]').trigger('click');
    expect(wrapper.get('h1').text()).toBe('New favorite');
    await wrapper.get('[aria-label="Back"]').trigger('click');
    await wrapper.get('.custom-roll').trigger('click');
    expect(wrapper.get('h1').text()).toBe('Custom roll');
  });
});

describe('announcements', () => {
  it('announces the spoken text of a new roll, and a said text even when repeated', async () => {
    const { wrapper, announced } = await start(backend());
    dice.faces.push(12);
    await wrapper.get('[aria-label="Roll Longsword"]').trigger('click');
    await flushPromises();
    expect(announced()).toBe('Longsword: 17. 12. Modifier plus 5.');

    const session = useSessionStore();
    const texts: string[] = [];
    const region = wrapper.get('[aria-live="polite"]').element;
    const observer = new MutationObserver(() => texts.push(region.textContent ?? ''));
    observer.observe(region, { childList: true, characterData: true, subtree: true });
    session.say('Sound chosen.');
    await flushPromises();
    session.say('Sound chosen.');
    await flushPromises();
    observer.disconnect();
    expect(texts.filter((text) => text === 'Sound chosen.')).toHaveLength(2);
    expect(announced()).toBe('Sound chosen.');
  });
});

describe('the dice scene', () => {
  it('without WebGL marks the dice unavailable at start, and a roll shows at once', async () => {
    const { wrapper, announced } = await start(backend());
    expect(scene.boxes).toBe(1);
    expect(useDiceStore().status).toBe('unavailable');
    expect(wrapper.get('.three-d-note').text()).toBe('3D unavailable');
    expect(wrapper.find('.dice-scene').exists()).toBe(true);
    dice.faces.push(12);
    await wrapper.get('[aria-label="Roll Longsword"]').trigger('click');
    await flushPromises();
    expect(announced()).toBe('Longsword: 17. 12. Modifier plus 5.');
    expect(wrapper.find('.dice-tray').exists()).toBe(false);
  });

  it('is never loaded in performance mode', async () => {
    await start(backend({ perf_mode: () => true, perf_report: () => null }));
    expect(scene.boxes).toBe(0);
    expect(useDiceStore().status).toBe('unavailable');
  });
});
