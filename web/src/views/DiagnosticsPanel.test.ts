import { afterEach, describe, expect, it } from 'vitest';
import { flushPromises, mount } from '@vue/test-utils';
import DiagnosticsPanel from './DiagnosticsPanel.vue';
import { createFakeBridge, setBridge, type FakeHandler } from '../ipc/fake';
import { SHELL_COMMANDS } from '../ipc/shellCommands';

afterEach(() => setBridge(null));

const REPORT = {
  platform: 'linux',
  appVersion: '1.0.1',
  tray: null,
  monitor: null,
  workArea: null,
  scale: null,
  requested: [414, 480],
  placement: null,
  monitors: [{ name: null, bounds: { x: 0, y: 0, width: 1920, height: 1080 } }],
  shortcut: { kind: 'conflict', accelerator: 'Control+Alt+K' },
  lastLink: { reason: 'too_long', length: 130 },
};

/** get_diagnostics answers each reply in turn (an Error fails it); the last one repeats. */
async function arrive(replies: unknown[], clipboard?: FakeHandler) {
  let answered = 0;
  const bridge = createFakeBridge({
    get_diagnostics: () => {
      const reply = replies[Math.min(answered++, replies.length - 1)];
      if (reply instanceof Error) throw reply;
      return reply;
    },
    ...(clipboard ? { [SHELL_COMMANDS.writeClipboardText]: clipboard } : {}),
  });
  setBridge(bridge);
  const page = mount(DiagnosticsPanel, { attachTo: document.body });
  await flushPromises();
  const button = (name: string) => page.findAll('button').find((b) => b.text() === name)!;
  return {
    bridge,
    page,
    rows: () => page.findAll('.fact').map((row) => [row.get('dt').text(), row.get('dd').text()]),
    status: () => page.get('[role="status"]').text(),
    press: async (name: string) => {
      await button(name).trigger('click');
      await flushPromises();
    },
    clipboardTexts: () =>
      bridge.calls.filter((call) => call.name === SHELL_COMMANDS.writeClipboardText).map((call) => call.args['text']),
  };
}

describe('DiagnosticsPanel', () => {
  it('asks for the report on arrival and shows its rows and the shortcut line', async () => {
    const { bridge, page, rows, status } = await arrive([REPORT]);
    expect(bridge.calls.map((call) => call.name)).toEqual(['get_diagnostics']);
    expect(rows()).toEqual([
      ['System', 'linux · Quillmar 1.0.1'],
      ['Tray icon', 'Not known yet'],
      ['Monitor', 'Not known yet'],
      ['Work area', 'Not known yet'],
      ['Scale', 'Not known yet'],
      ['Requested', '414 × 480'],
      ['Placement', 'Not known yet'],
      ['Monitors', '1'],
      ['Last link not understood', 'too_long · 130 bytes'],
    ]);
    expect(page.get('.shortcut-line').text()).toBe('Shortcut Control+Alt+K is in use by another app');
    expect(status()).toBe('');
    page.unmount();
  });

  it('copies the reply as two-space JSON, and Refresh clears "Copied"', async () => {
    const { page, status, press, clipboardTexts, rows } = await arrive([REPORT, { ...REPORT, scale: 2 }]);
    await press('Copy report');
    expect(clipboardTexts()).toEqual([JSON.stringify(REPORT, null, 2)]);
    expect(String(clipboardTexts()[0]).split('\n').slice(0, 3)).toEqual([
      '{',
      '  "platform": "linux",',
      '  "appVersion": "1.0.1",',
    ]);
    expect(status()).toBe('Copied');

    await press('Refresh');
    expect(status()).toBe('');
    expect(rows()[4]).toEqual(['Scale', '2']);
    page.unmount();
  });

  it('keeps the report on screen when a refresh fails, and says so', async () => {
    const { page, rows, status, press } = await arrive([REPORT, new Error('the monitors cannot be listed')]);
    const before = rows();
    await press('Refresh');
    expect(status()).toBe('Could not load diagnostics.');
    expect(rows()).toEqual(before);
    page.unmount();
  });

  it('says when the clipboard refuses the report', async () => {
    const { page, status, press } = await arrive([REPORT], () => {
      throw new Error('no clipboard');
    });
    await press('Copy report');
    expect(status()).toBe('Could not copy the report.');
    page.unmount();
  });

  it('without a report shows no rows and copies nothing', async () => {
    const { page, status, press, clipboardTexts } = await arrive([new Error('the monitors cannot be listed')]);
    expect(page.find('.facts').exists()).toBe(false);
    expect(page.find('.shortcut-line').exists()).toBe(false);
    expect(status()).toBe('Could not load diagnostics.');
    await press('Copy report');
    expect(clipboardTexts()).toEqual([]);
    expect(status()).toBe('Could not load diagnostics.');
    page.unmount();
  });
});
