import { afterEach, beforeEach, describe, expect, it } from 'vitest';
import { createPinia, setActivePinia } from 'pinia';
import { createFakeBridge, setBridge, type FakeHandler } from '../ipc/fake';
import { useSettingsStore } from './settings';

function backend(handlers: Record<string, FakeHandler>) {
  const bridge = createFakeBridge(handlers);
  setBridge(bridge);
  return () => bridge.calls.map((call) => [call.name, call.args]);
}

const fails = () => {
  throw new Error('write failed');
};

beforeEach(() => setActivePinia(createPinia()));
afterEach(() => setBridge(null));

describe('settings.changeShortcut', () => {
  it('registers, then saves the text the backend registered, ending a fallback', async () => {
    // The same keys written another way: the backend answers with the text it holds.
    const calls = backend({
      set_shortcut: () => ({ kind: 'registered', accelerator: 'Alt+Shift+D' }),
      save_shortcut: () => null,
    });
    const settings = useSettingsStore();
    settings.hydrate('Control+F9', { kind: 'registered', accelerator: 'Alt+Shift+D' });
    settings.saveFailed = true;
    const reply = await settings.changeShortcut('Shift+Alt+D');
    expect(reply).toEqual({ kind: 'registered', accelerator: 'Alt+Shift+D' });
    expect([settings.shortcut, settings.fallbackFrom, settings.status, settings.saveFailed]).toEqual([
      'Alt+Shift+D',
      null,
      reply,
      false,
    ]);
    expect(calls()).toEqual([
      ['set_shortcut', { accelerator: 'Shift+Alt+D' }],
      ['save_shortcut', { shortcut: 'Alt+Shift+D' }],
    ]);
  });

  it.each(['conflict', 'invalid', 'reserved'] as const)(
    'a %s reply changes nothing and saves nothing',
    async (kind) => {
      const calls = backend({ set_shortcut: ({ args }) => ({ kind, accelerator: args['accelerator'] }) });
      const settings = useSettingsStore();
      settings.hydrate('Control+F9', { kind: 'registered', accelerator: 'Alt+Shift+D' });
      expect(await settings.changeShortcut('Control+Alt+P')).toEqual({ kind, accelerator: 'Control+Alt+P' });
      expect([settings.shortcut, settings.fallbackFrom, settings.status]).toEqual([
        'Alt+Shift+D',
        'Control+F9',
        { kind: 'registered', accelerator: 'Alt+Shift+D' },
      ]);
      expect(calls()).toEqual([['set_shortcut', { accelerator: 'Control+Alt+P' }]]);
    },
  );

  it('keeps a registered shortcut for this run when saving it fails', async () => {
    backend({ set_shortcut: () => ({ kind: 'registered', accelerator: 'Control+Alt+J' }), save_shortcut: fails });
    const settings = useSettingsStore();
    settings.hydrate('Alt+Shift+D', { kind: 'registered', accelerator: 'Alt+Shift+D' });
    await settings.changeShortcut('Control+Alt+J');
    expect([settings.shortcut, settings.saveFailed]).toEqual(['Control+Alt+J', true]);
  });

  it.each<[string, FakeHandler]>([
    ['fails', fails],
    ['replies no status', () => 'registered'],
  ])('rejects and changes nothing when set_shortcut %s', async (_, setShortcut) => {
    backend({ set_shortcut: setShortcut });
    const settings = useSettingsStore();
    settings.hydrate('Alt+Shift+D', { kind: 'registered', accelerator: 'Alt+Shift+D' });
    await expect(settings.changeShortcut('Control+Alt+J')).rejects.toThrow();
    expect([settings.shortcut, settings.status?.accelerator]).toEqual(['Alt+Shift+D', 'Alt+Shift+D']);
  });
});

describe('settings.setAllowLinks', () => {
  it('moves the switch at once and reports the save, whether it works or fails', async () => {
    let fail = true;
    const calls = backend({
      save_allow_links: () => {
        if (fail) fails();
        return null;
      },
    });
    const settings = useSettingsStore();
    const saving = settings.setAllowLinks(false);
    expect(settings.allowLinks).toBe(false);
    await saving;
    expect([settings.allowLinks, settings.saveFailed]).toEqual([false, true]);
    fail = false;
    await settings.setAllowLinks(true);
    expect([settings.allowLinks, settings.saveFailed]).toEqual([true, false]);
    expect(calls()).toEqual([
      ['save_allow_links', { allowed: false }],
      ['save_allow_links', { allowed: true }],
    ]);
  });
});
