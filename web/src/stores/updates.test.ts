import { afterEach, beforeEach, describe, expect, it } from 'vitest';
import { flushPromises } from '@vue/test-utils';
import { createPinia, setActivePinia } from 'pinia';
import { watch } from 'vue';
import { createFakeBridge, setBridge, updateCommands, type FakeHandler, type UpdateScript } from '../ipc/fake';
import { useSessionStore } from './session';
import { CHECK_FAILED, INSTALL_FAILED, INSTALLING, RESTART_NEEDED, useUpdatesStore, type UpdateState } from './updates';

function fails(text: string): FakeHandler {
  return () => {
    throw new Error(text);
  };
}

/** A deferred reply: the command answers once the test says so. */
function held<T>() {
  let answer: (value: T) => void = () => undefined;
  const handler: FakeHandler = () => new Promise<T>((resolve) => (answer = resolve));
  return { handler, answer: (value: T) => answer(value) };
}

function backend(script: Partial<UpdateScript> = {}, overrides: Record<string, FakeHandler> = {}) {
  const updates = updateCommands(script);
  const bridge = createFakeBridge({ ...updates.handlers, ...overrides });
  setBridge(bridge);
  return { fake: updates, invoked: () => bridge.calls.map((call) => call.name) };
}

/** The store's state, version and announcement, once every reply and update has settled. */
async function settled(updates: ReturnType<typeof useUpdatesStore>) {
  await flushPromises();
  return [updates.state, updates.version, updates.announcement];
}

beforeEach(() => setActivePinia(createPinia()));
afterEach(() => setBridge(null));

describe('updates: a check', () => {
  it.each<[string, boolean, Partial<UpdateScript>, Record<string, FakeHandler>, [UpdateState, string | null, string]]>([
    [
      'a user check finding a version',
      true,
      { check: { available: '1.0.2' } },
      {},
      ['available', '1.0.2', '1.0.2 available'],
    ],
    ['a user check finding none', true, { check: 'up_to_date' }, {}, ['up_to_date', null, 'Up to date']],
    ['a user check failing', true, { check: 'failed' }, {}, ['failed', null, CHECK_FAILED]],
    [
      'a user check whose command fails',
      true,
      {},
      { check_for_update: fails('task panicked') },
      ['failed', null, CHECK_FAILED],
    ],
    [
      'a user check answered in another form',
      true,
      {},
      { check_for_update: () => ({ kind: 'new' }) },
      ['failed', null, CHECK_FAILED],
    ],
    ['an automatic check finding a version', false, { check: { available: '1.0.2' } }, {}, ['available', '1.0.2', '']],
    ['an automatic check finding none', false, { check: 'up_to_date' }, {}, ['up_to_date', null, '']],
    ['an automatic check failing', false, { check: 'failed' }, {}, ['idle', null, '']],
    ['an automatic check not due', false, { due: false, check: { available: '1.0.2' } }, {}, ['idle', null, '']],
    [
      'an automatic check whose due question fails',
      false,
      { check: { available: '1.0.2' } },
      { update_check_due: fails('x') },
      ['idle', null, ''],
    ],
  ])('%s', async (_, userAsked, script, overrides, after) => {
    backend(script, overrides);
    const updates = useUpdatesStore();
    updates.supported = true;
    await updates.check(userAsked);
    expect(await settled(updates)).toEqual(after);
  });

  it('asks whether a check is due only for an automatic one', async () => {
    const { invoked } = backend({ check: 'up_to_date' });
    const updates = useUpdatesStore();
    await updates.check(true);
    expect(invoked()).toEqual(['check_for_update']);
    await updates.check(false);
    expect(invoked()).toEqual(['check_for_update', 'update_check_due', 'check_for_update']);
  });

  it('turns off updates when the build cannot update itself', async () => {
    backend({}, { check_for_update: () => ({ kind: 'not_supported' }) });
    const updates = useUpdatesStore();
    updates.supported = true;
    await updates.check(true);
    expect([updates.supported, ...(await settled(updates))]).toEqual([false, 'idle', null, '']);
  });

  it('keeps a version found earlier when a later automatic check fails, and clears it on a failed user check', async () => {
    const { fake } = backend({ check: { available: '1.0.2' } });
    const updates = useUpdatesStore();
    await updates.check(true);
    fake.script.check = 'failed';
    await updates.check(false);
    expect(await settled(updates)).toEqual(['available', '1.0.2', '1.0.2 available']);
    await updates.check(true);
    expect(await settled(updates)).toEqual(['failed', null, CHECK_FAILED]);
  });

  it('runs one check at a time: a second press while a user check runs starts nothing', async () => {
    const reply = held<unknown>();
    const { invoked } = backend({}, { check_for_update: reply.handler });
    const updates = useUpdatesStore();
    const first = updates.check(true);
    await flushPromises();
    void updates.check(true);
    void updates.check(false);
    await flushPromises();
    expect([invoked(), updates.state]).toEqual([['check_for_update'], 'checking']);
    reply.answer({ kind: 'up_to_date' });
    await first;
    expect(await settled(updates)).toEqual(['up_to_date', null, 'Up to date']);
    expect(invoked()).toEqual(['check_for_update']);
  });

  it('makes an automatic check the user joins during check_for_update announce its outcome', async () => {
    const reply = held<unknown>();
    const { invoked } = backend({}, { check_for_update: reply.handler });
    const updates = useUpdatesStore();
    const automatic = updates.check(false);
    await flushPromises();
    expect([invoked(), updates.state]).toEqual([['update_check_due', 'check_for_update'], 'idle']);
    void updates.check(true);
    expect(updates.state).toBe('checking');
    reply.answer({ kind: 'failed' });
    await automatic;
    // Failed as the user's own check would: shown and announced.
    expect(await settled(updates)).toEqual(['failed', null, CHECK_FAILED]);
    expect(invoked()).toEqual(['update_check_due', 'check_for_update']);
  });

  it('checks nothing while installing or once a restart is needed', async () => {
    const { invoked } = backend({ check: 'up_to_date' });
    const updates = useUpdatesStore();
    for (const state of ['installing', 'restart_needed'] as const) {
      updates.state = state;
      await updates.check(true);
      expect(updates.state).toBe(state);
    }
    expect(invoked()).toEqual([]);
  });
});

describe('updates: installing and restarting', () => {
  async function offered(script: Partial<UpdateScript>, overrides: Record<string, FakeHandler> = {}) {
    const backendParts = backend({ check: { available: '1.0.2' }, ...script }, overrides);
    const updates = useUpdatesStore();
    await updates.check(true);
    await flushPromises();
    return { ...backendParts, updates };
  }

  it.each<[string, Partial<UpdateScript>, Record<string, FakeHandler>, [UpdateState, string | null, string], string[]]>(
    [
      [
        'an install and a restart',
        { install: 'ok' },
        {},
        // The program ends here; nothing changes any more.
        ['installing', '1.0.2', INSTALLING],
        ['check_for_update', 'install_update', 'restart_for_update'],
      ],
      [
        'an install whose restart request fails',
        { install: 'ok', restart: 'failed' },
        {},
        ['restart_needed', '1.0.2', RESTART_NEEDED],
        ['check_for_update', 'install_update', 'restart_for_update'],
      ],
      [
        'a failed install',
        { install: 'failed' },
        {},
        ['install_failed', null, INSTALL_FAILED],
        ['check_for_update', 'install_update'],
      ],
      [
        'an install whose command fails',
        {},
        { install_update: fails('task panicked') },
        ['install_failed', null, INSTALL_FAILED],
        ['check_for_update', 'install_update'],
      ],
      [
        'an install answered in another form',
        {},
        { install_update: () => 'ok' },
        ['install_failed', null, INSTALL_FAILED],
        ['check_for_update', 'install_update'],
      ],
    ],
  )('%s', async (_, script, overrides, after, commands) => {
    const { updates, invoked, fake } = await offered(script, overrides);
    await updates.install();
    expect(await settled(updates)).toEqual(after);
    expect(invoked()).toEqual(commands);
    expect(fake.restarts).toBe(after[0] === 'installing' ? 1 : 0);
  });

  it('fails the install when the offer moved on after the check', async () => {
    const { updates, fake } = await offered({ install: 'ok' });
    fake.script.check = { available: '1.0.3' };
    await updates.install();
    expect(await settled(updates)).toEqual(['install_failed', null, INSTALL_FAILED]);
  });

  it('installs only what a check offered', async () => {
    const { invoked } = backend({ install: 'ok' });
    const updates = useUpdatesStore();
    for (const state of ['idle', 'up_to_date', 'failed', 'install_failed', 'installing', 'restart_needed'] as const) {
      updates.state = state;
      await updates.install();
      expect(updates.state).toBe(state);
    }
    expect(invoked()).toEqual([]);
  });

  it('lets the user check again after a failed install, and install then', async () => {
    const { updates, fake } = await offered({ install: 'failed' });
    await updates.install();
    fake.script.install = 'ok';
    await updates.check(true);
    expect(await settled(updates)).toEqual(['available', '1.0.2', '1.0.2 available']);
    await updates.install();
    expect([fake.restarts, ...(await settled(updates))]).toEqual([1, 'installing', '1.0.2', INSTALLING]);
  });

  it('waits for a roll before installing and again before restarting', async () => {
    const install = held<unknown>();
    const { updates, invoked } = await offered({}, { install_update: install.handler });
    const session = useSessionStore();
    session.beginRoll();
    const installing = updates.install();
    expect(await settled(updates)).toEqual(['installing', '1.0.2', INSTALLING]);
    expect(invoked()).toEqual(['check_for_update']);
    session.endRoll();
    await flushPromises();
    expect(invoked()).toEqual(['check_for_update', 'install_update']);

    // A roll that starts while the install runs holds the restart back until it ends.
    session.beginRoll();
    install.answer('installed');
    await flushPromises();
    expect(invoked()).toEqual(['check_for_update', 'install_update']);
    session.endRoll();
    await installing;
    expect(invoked()).toEqual(['check_for_update', 'install_update', 'restart_for_update']);
  });

  it('waits for a roll before a check', async () => {
    const { invoked } = backend({ check: 'up_to_date' });
    const session = useSessionStore();
    session.beginRoll();
    const updates = useUpdatesStore();
    const checking = updates.check(true);
    await flushPromises();
    expect([invoked(), updates.state]).toEqual([[], 'checking']);
    session.endRoll();
    await checking;
    expect(invoked()).toEqual(['check_for_update']);
  });
});

describe('updates: announcements', () => {
  it('announces a repeated text again', async () => {
    backend({ check: 'up_to_date' });
    const updates = useUpdatesStore();
    const seen: string[] = [];
    watch(
      () => updates.announcement,
      (text) => seen.push(text),
      { flush: 'sync' },
    );
    await updates.check(true);
    await flushPromises();
    await updates.check(true);
    await flushPromises();
    expect(seen).toEqual(['Up to date', '', 'Up to date']);
  });
});
