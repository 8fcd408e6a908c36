// The restart after an installed update, with the real desktop: the exiting program lets go of
// the instance before it starts the next one, so exactly one program runs afterwards and it is
// the instance a later launch is handed to.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { existsSync } from 'node:fs';
import { readdir, readFile, readlink, realpath } from 'node:fs/promises';
import { dirname, join } from 'node:path';

import { PROGRAM, waitFor, withDesktop } from './lib/desktop.mjs';
import { connectPage } from './lib/page.mjs';

// The program built with an installer that always offers 1.0.2 and installs it without a network.
const SCRIPTED = process.env.QUILLMAR_SCRIPTED_UPDATES_BIN ?? join(dirname(PROGRAM), 'quillmar-scripted-updates');

/** The pids of the processes running `program` with this desktop's HOME, whoever started them. */
async function runningOn(desktop, program) {
  const wanted = await realpath(program);
  const found = [];
  for (const entry of await readdir('/proc')) {
    if (!/^\d+$/.test(entry)) continue;
    try {
      if ((await readlink(`/proc/${entry}/exe`)) !== wanted) continue;
      const environment = (await readFile(`/proc/${entry}/environ`, 'utf8')).split('\0');
      if (environment.includes(`HOME=${desktop.home}`)) found.push(Number(entry));
    } catch {
      // Gone meanwhile, or not ours to read.
    }
  }
  return found;
}

test('after a restart exactly one program runs, and it answers a later launch', { timeout: 90_000 }, () =>
  withDesktop(async (desktop) => {
    assert.ok(existsSync(SCRIPTED), `no program at ${SCRIPTED}: build the default preset first`);
    const first = await desktop.launch({ program: SCRIPTED });
    const page = await connectPage(first);
    try {
      await page.openRawChannel();
      const reply = (name) => page.call('invoke', name, '{}');
      assert.deepEqual(await reply('restart_for_update'), { kind: 'error', data: 'no_update_installed' });
      assert.deepEqual(await reply('check_for_update'), { kind: 'json', data: '{"kind":"available","version":"1.0.2"}' });
      assert.deepEqual(await reply('install_update'), { kind: 'json', data: '"installed"' });
      // The page goes down with the program, so neither the restart's answer nor this call's
      // may arrive; the program's exit below is what counts.
      await page.evaluate(`void window.__raw.call('invoke', 'restart_for_update', '{}')`).catch(() => {});
    } finally {
      await page.close().catch(() => {});
    }
    try {
      assert.deepEqual(await first.exit(), { code: 0, signal: null });
      const restarted = await waitFor('the restarted program', async () => {
        const pids = await runningOn(desktop, SCRIPTED);
        return pids.length === 1 && pids[0] !== first.child.pid && pids[0];
      });
      // It is the whole program again, with the main shortcut the exiting one gave back.
      const popover = await desktop.popoverWindow();
      const mapped = (wanted, ms) => waitFor(`the popover to be ${wanted ? 'shown' : 'hidden'}`,
                                             async () => (await desktop.isMapped(popover)) === wanted, ms);
      assert.equal(await desktop.isMapped(popover), false);
      // Just started, it may not have grabbed the shortcut yet, and a press before the grab
      // reaches nobody: the shortcut is pressed again until the popover shows.
      await waitFor('the restarted program to take its shortcut', async () => {
        await desktop.x(['xdotool', 'key', 'alt+shift+d']);
        return mapped(true, 3_000).then(() => true, () => false);
      }, 60_000);
      await desktop.x(['xdotool', 'key', 'alt+shift+d']);
      await mapped(false);

      // A later launch is handed to it, which shows its popover.
      const later = await desktop.launch({ program: SCRIPTED, devtools: false });
      assert.deepEqual(await later.exit(), { code: 0, signal: null });
      assert.equal(later.stdout, '');
      await mapped(true);
      assert.deepEqual(await runningOn(desktop, SCRIPTED), [restarted]);
      assert.doesNotMatch(first.stderr, /restart failed/);
    } finally {
      // Started by the program, not by the test: what runs on this desktop's HOME goes too, or
      // its inherited output pipes would keep the test waiting.
      for (const pid of await runningOn(desktop, SCRIPTED)) process.kill(pid, 'SIGTERM');
      await waitFor('the restarted program to end', async () => (await runningOn(desktop, SCRIPTED)).length === 0);
    }
  }));
