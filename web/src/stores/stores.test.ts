import { afterEach, beforeEach, describe, expect, it } from 'vitest';
import { flushPromises } from '@vue/test-utils';
import { createPinia, setActivePinia } from 'pinia';
import { readShortcutStatus } from '../ipc/commands';
import { createFakeBridge, setBridge, type FakeHandler } from '../ipc/fake';
import { evaluateRoll, type RollAction } from '../roll';
import { facesSource } from '../roll/testSources';
import { colorOfChoice, DICE_PRESETS, TRAY_PRESETS, useAppearanceStore } from './appearance';
import { readLastCustom } from './builder';
import { readFavorite, useFavoritesStore } from './favorites';
import { useSessionStore } from './session';
import { useSettingsStore } from './settings';
import { SHARE_NOTICES, sharedRoll, useShareStore } from './share';
import { useSoundsStore } from './sounds';
import { CHECK_FAILED, useUpdatesStore } from './updates';

function backend(handlers: Record<string, FakeHandler>) {
  const bridge = createFakeBridge(handlers);
  setBridge(bridge);
  return { bridge, invoked: () => bridge.calls.map((call) => call.name) };
}

beforeEach(() => setActivePinia(createPinia()));
afterEach(() => setBridge(null));

describe('what the start hands the stores', () => {
  it('keeps the favourites the backend stores, and drops other shapes', () => {
    expect(readFavorite({ id: 'a', name: 'A', expression: '1d6', mode: 'normal', damage: '1d4', extra: 1 })).toEqual({
      id: 'a',
      name: 'A',
      expression: '1d6',
      mode: 'normal',
      damage: '1d4',
    });
    expect(readFavorite({ id: 'a', name: 'A', expression: '1d6', mode: 'sideways' })).toBeNull();
    const favorites = useFavoritesStore();
    favorites.hydrate('not a list', 'nor this');
    expect([favorites.items, favorites.unavailable]).toEqual([[], []]);
  });

  it('shows the fallback shortcut when the saved one could not be registered', () => {
    const settings = useSettingsStore();
    settings.hydrate('Control+F9', { kind: 'registered', accelerator: 'Alt+Shift+D' });
    expect([settings.shortcut, settings.fallbackFrom]).toEqual(['Alt+Shift+D', 'Control+F9']);
    settings.hydrate('Control+F9', { kind: 'conflict', accelerator: 'Control+F9' });
    expect([settings.shortcut, settings.fallbackFrom, settings.status?.kind]).toEqual(['Control+F9', null, 'conflict']);
    expect(readShortcutStatus({ kind: 'lost', accelerator: 'X' })).toBeNull();
    settings.hydrateLinks(undefined);
    expect(settings.allowLinks).toBe(true);
    settings.hydrateLinks(false);
    expect(settings.allowLinks).toBe(false);
  });

  it('reads the last custom roll and the sound switches with their defaults', () => {
    expect(readLastCustom({ name: '', expression: '3d6', mode: 'normal' })).toEqual({
      name: '',
      expression: '3d6',
      mode: 'normal',
    });
    expect(readLastCustom(null)).toBeNull();
    const sounds = useSoundsStore();
    sounds.hydrate({ dice: false, customNaturalOne: true });
    expect([sounds.switches, sounds.custom]).toEqual([
      { dice: false, naturalTwenty: true, naturalOne: true },
      { twenty: false, one: true },
    ]);
  });
});

describe('appearance', () => {
  it('takes a choice to its colour, falling back to the first preset', () => {
    expect(colorOfChoice('#ABCDEF', DICE_PRESETS)).toBe('#abcdef');
    expect(colorOfChoice('onyx', DICE_PRESETS)).toBe('#4a4d57');
    expect(colorOfChoice('Copper', DICE_PRESETS)).toBe('#d67a3e');
    expect(colorOfChoice('plaid', TRAY_PRESETS)).toBe('#402f26');
  });

  it('finds onyx dice hard to see on every tray but black, unless a picture is shown', () => {
    const appearance = useAppearanceStore();
    appearance.hydrate({ diceColor: 'onyx', trayColor: 'dark-felt', trayImage: false });
    const hard = TRAY_PRESETS.map((tray) => {
      appearance.trayColor = tray.id;
      return appearance.hardToSee;
    });
    expect(hard).toEqual([true, true, true, true, true, true, true, false]);
    appearance.trayImageUrl = 'data:image/jpeg;base64,AA==';
    appearance.trayColor = 'dark-felt';
    expect(appearance.hardToSee).toBe(false);
  });

  it('loads the stored picture only when there is one; an empty body is none', async () => {
    const { invoked } = backend({ load_tray_image: () => new Uint8Array() });
    const appearance = useAppearanceStore();
    await appearance.loadTrayImage();
    expect(invoked()).toEqual([]);
    appearance.hydrate({ trayImage: true });
    await appearance.loadTrayImage();
    expect([invoked(), appearance.trayImageUrl]).toEqual([['load_tray_image'], null]);
  });
});

describe('share', () => {
  const result = () => {
    const evaluation = evaluateRoll({ name: 'Axe', expression: '1d12', mode: 'normal' }, facesSource([7]));
    if (!evaluation.ok) throw new Error('unreachable');
    return evaluation.result;
  };

  it('hands over the name, the expression as given and every value', () => {
    const rolled = (action: RollAction, faces: number[]) => {
      const evaluation = evaluateRoll(action, facesSource(faces));
      if (!evaluation.ok) throw new Error('unreachable');
      return evaluation.result;
    };
    const shown = rolled({ name: 'Longsword damage', expression: '1d8+3', mode: 'normal' }, [2]);
    expect(sharedRoll(shown)).toEqual({ label: 'Longsword damage', expression: '1d8+3', mode: 'normal', values: [2] });
    const advantage = rolled({ name: '', expression: '1d20', mode: 'advantage' }, [4, 18]);
    expect(sharedRoll(advantage).values).toEqual([4, 18]);
  });

  it('posts a roll made while sharing was on once it is revealed, and only the latest', async () => {
    const posted: unknown[] = [];
    backend({ share_roll: ({ args }) => (posted.push(args['roll']), 'posted') });
    const share = useShareStore();
    share.rolled(1, result());
    share.revealed(1);
    share.on = true;
    share.rolled(2, result());
    share.rolled(3, result());
    share.revealed(2);
    share.revealed(3);
    share.revealed(3);
    await flushPromises();
    expect(posted).toEqual([{ label: 'Axe', expression: '1d12', mode: 'normal', values: [7] }]);
  });

  it.each<[string, unknown, boolean, string]>([
    ['posted', 'posted', true, ''],
    ['off', 'off', false, ''],
    ['gone', 'gone', false, SHARE_NOTICES.gone],
    ['dropped', 'dropped', true, SHARE_NOTICES.dropped],
    ['slowed down', 'slowed_down', true, SHARE_NOTICES.slowed_down],
    ['another word', 'exploded', true, SHARE_NOTICES.failed],
  ])('a post answered %s', async (_, outcome, on, notice) => {
    backend({ share_roll: () => outcome });
    const share = useShareStore();
    share.on = true;
    share.notice = outcome === 'posted' ? 'old notice' : '';
    await share.post({ label: '', expression: '1d6', mode: 'normal', values: [1] });
    expect([share.on, share.notice]).toEqual([on, notice]);
  });

  it('treats a failed post call as failed, and a failed status as nothing saved', async () => {
    backend({});
    const share = useShareStore();
    share.on = true;
    share.saved = true;
    await share.post({ label: '', expression: '1d6', mode: 'normal', values: [1] });
    expect(share.notice).toBe(SHARE_NOTICES.failed);
    await share.load();
    expect([share.saved, share.on]).toEqual([false, false]);
  });

  it('saves the display name being edited only when it changed, and never shows the error text', async () => {
    const { invoked } = backend({
      save_discord_name: ({ args }) => {
        if (String(args['name']).length > 32) throw new Error('invalid');
        return String(args['name']).trim();
      },
    });
    const share = useShareStore();
    await share.saveNameDraft();
    expect(invoked()).toEqual([]);
    share.nameDraft = ' Ada ';
    await share.saveNameDraft();
    expect([share.name, share.nameDraft]).toEqual(['Ada', 'Ada']);
    share.nameDraft = 'x'.repeat(40);
    await share.saveNameDraft();
    expect([share.name, share.message, share.messageKind]).toEqual(['Ada', 'Use 32 characters or fewer.', 'failure']);
  });
});

describe('share: the webhook and the test post', () => {
  const LINK = 'https://discord.com/api/webhooks/1/t';
  const failing = (word: string) => () => {
    throw new Error(word);
  };

  it('a saved link turns sharing off and answers true; a refused one changes nothing', async () => {
    const { invoked } = backend({
      save_discord_webhook: ({ args }) => {
        if (args['link'] !== LINK) throw new Error('invalid');
        return null;
      },
    });
    const share = useShareStore();
    share.on = true;
    expect(await share.saveWebhook('http://example.com/')).toBe(false);
    expect([share.saved, share.on, share.messageKind]).toEqual([false, true, 'failure']);
    expect(await share.saveWebhook(LINK)).toBe(true);
    expect([share.saved, share.on, share.messageKind]).toEqual([true, false, 'information']);
    expect(invoked()).toEqual(['save_discord_webhook', 'save_discord_webhook']);
  });

  // The backend switches sharing off before it writes: after a failed write the page asks again.
  it.each([
    ['a link not stored', (share: ReturnType<typeof useShareStore>) => share.saveWebhook(LINK), 'save_discord_webhook'],
    [
      'a link not removed',
      (share: ReturnType<typeof useShareStore>) => share.removeWebhook(),
      'remove_discord_webhook',
    ],
  ])('%s reloads the status', async (_, action, command) => {
    const { invoked } = backend({
      [command]: failing('store_failed'),
      discord_status: () => ({ saved: true, sharing: false, name: 'Ada' }),
    });
    const share = useShareStore();
    share.saved = true;
    share.on = true;
    await action(share);
    expect(invoked()).toEqual([command, 'discord_status']);
    expect([share.saved, share.on, share.name]).toEqual([true, false, 'Ada']);
  });

  it('a removed link takes sharing with it', async () => {
    backend({ remove_discord_webhook: () => null });
    const share = useShareStore();
    share.saved = true;
    share.on = true;
    await share.removeWebhook();
    expect([share.saved, share.on, share.message, share.messageKind]).toEqual([
      false,
      false,
      'Webhook removed.',
      'information',
    ]);
  });

  it.each<[unknown, boolean]>([
    ['sent', true],
    ['too_soon', true],
    ['gone', false],
  ])('a test answered %j leaves sharing on: %s', async (word, on) => {
    backend({ send_discord_test: () => word });
    const share = useShareStore();
    share.on = true;
    await share.sendTest();
    expect(share.on).toBe(on);
  });

  it('runs one test at a time and is testing only while it runs', async () => {
    let answer: (word: string) => void = () => undefined;
    const { invoked } = backend({ send_discord_test: () => new Promise((resolve) => (answer = resolve)) });
    const share = useShareStore();
    const first = share.sendTest();
    await share.sendTest();
    expect(share.testing).toBe(true);
    answer('sent');
    await first;
    expect([share.testing, invoked()]).toEqual([false, ['send_discord_test']]);
    backend({ send_discord_test: failing('blocking task failed') });
    await share.sendTest();
    expect([share.testing, share.message]).toEqual([false, "Couldn't post to Discord."]);
  });

  it('asks once for a draft committed and then left while its save is under way', async () => {
    let answer: (name: string) => void = () => undefined;
    const { invoked } = backend({ save_discord_name: () => new Promise((resolve) => (answer = resolve)) });
    const share = useShareStore();
    share.nameDraft = 'Ada';
    const committed = share.saveNameDraft();
    const left = share.saveNameDraft();
    await flushPromises();
    answer('Ada');
    await Promise.all([committed, left]);
    expect(invoked()).toEqual(['save_discord_name']);
    share.nameDraft = 'Bea';
    void share.saveNameDraft();
    await flushPromises();
    expect(invoked()).toEqual(['save_discord_name', 'save_discord_name']);
  });
});

describe('updates', () => {
  it('checks at launch only when updates are supported and a check is due', async () => {
    const { invoked } = backend({
      app_info: () => ({ updatesSupported: true }),
      update_check_due: () => true,
      check_for_update: () => ({ kind: 'available', version: '1.2.0' }),
    });
    const updates = useUpdatesStore();
    await updates.launch();
    expect(invoked()).toEqual(['app_info', 'update_check_due', 'check_for_update']);
    // An automatic check shows no "checking" and announces nothing.
    expect([updates.state, updates.version, updates.announcement]).toEqual(['available', '1.2.0', '']);
  });

  it('asks nothing more when updates are not supported or app_info fails', async () => {
    const { invoked } = backend({});
    const updates = useUpdatesStore();
    await updates.launch();
    expect([invoked(), updates.supported]).toEqual([['app_info'], false]);
  });

  it('leaves the state alone when an automatic check fails; a user check shows the failure', async () => {
    backend({
      update_check_due: () => true,
      check_for_update: () => {
        throw new Error('offline');
      },
    });
    const updates = useUpdatesStore();
    await updates.check(false);
    expect(updates.state).toBe('idle');
    await updates.check(true);
    await flushPromises();
    expect([updates.state, updates.announcement]).toEqual(['failed', CHECK_FAILED]);
  });

  it('lets the user join an automatic check that is waiting, and waits for a roll to finish', async () => {
    let answerDue: (due: boolean) => void = () => undefined;
    const { invoked } = backend({
      update_check_due: () => new Promise<boolean>((resolve) => (answerDue = resolve)),
      check_for_update: () => ({ kind: 'up_to_date' }),
    });
    const session = useSessionStore();
    session.beginRoll();
    const updates = useUpdatesStore();
    const automatic = updates.check(false);
    await flushPromises();
    expect(invoked()).toEqual([]);
    session.endRoll();
    await flushPromises();
    expect(invoked()).toEqual(['update_check_due']);
    void updates.check(true);
    expect(updates.state).toBe('checking');
    answerDue(false);
    await automatic;
    await flushPromises();
    expect(invoked()).toEqual(['update_check_due', 'check_for_update']);
    expect([updates.state, updates.announcement]).toEqual(['up_to_date', 'Up to date']);
  });
});
