// Roll links and command-line requests reaching the real program: a later launch forwarded to
// the running instance, the first launch's own link, and a link opened through xdg-open with
// the shipped desktop file registered as the scheme's handler.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { copyFile, mkdir, symlink } from 'node:fs/promises';
import { execFile } from 'node:child_process';
import { join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { promisify } from 'node:util';

import { PROGRAM, waitFor, withDesktop } from './lib/desktop.mjs';
import { connectPage } from './lib/page.mjs';

const run = promisify(execFile);
const desktopFile = fileURLToPath(new URL('../../../config/quillmar.desktop', import.meta.url));

const NOT_UNDERSTOOD = 'Quillmar did not understand that link.';

/** The title of the result card, once it shows one. */
function lastRollTitle(page) {
  return page.evaluate(`document.querySelector('.last-roll .result-title')?.textContent?.trim() ?? null`);
}

async function waitForRoll(page, display) {
  await waitFor(`the page to show a roll of ${display}`, async () => (await lastRollTitle(page)) === display);
}

/** A later launch with `args`: it hands them to the running instance and ends with status 0. */
async function secondLaunch(desktop, args) {
  const later = await desktop.launch({ args, devtools: false });
  const { code } = await later.exit();
  assert.equal(code, 0, later.stderr);
}

/** The running instance with its page loaded and its popover hidden. */
async function runningInstance(desktop) {
  const page = await connectPage(await desktop.launch());
  const popover = await desktop.popoverWindow();
  assert.equal(await desktop.isMapped(popover), false);
  return { page, popover };
}

test('a later launch with a link rolls it in the running instance', { timeout: 90_000 }, () =>
  withDesktop(async (desktop) => {
    const { page, popover } = await runningInstance(desktop);
    try {
      await secondLaunch(desktop, ['quillmar://roll/1d20%2B5']);
      await waitForRoll(page, '1d20 + 5');
      assert.equal(await desktop.isMapped(popover), true);
    } finally {
      await page.close();
    }
  }));

test('a later launch with the words of a roll rolls them', { timeout: 90_000 }, () =>
  withDesktop(async (desktop) => {
    const { page, popover } = await runningInstance(desktop);
    try {
      await secondLaunch(desktop, ['roll', '2d6', '+', '3']);
      await waitForRoll(page, '2d6 + 3');
      assert.equal(await desktop.isMapped(popover), true);
    } finally {
      await page.close();
    }
  }));

test('a malformed link shows the popover saying it was not understood', { timeout: 90_000 }, () =>
  withDesktop(async (desktop) => {
    const { page, popover } = await runningInstance(desktop);
    try {
      await secondLaunch(desktop, ['quillmar://roll/1d7']);
      await waitFor('the not-understood status line', async () =>
        (await page.evaluate(`document.querySelector('.status-line')?.textContent ?? ''`)).includes(NOT_UNDERSTOOD));
      assert.equal(await desktop.isMapped(popover), true);
      assert.equal(await lastRollTitle(page), null);
    } finally {
      await page.close();
    }
  }));

test("the first launch's own link is rolled once start-up has finished", { timeout: 90_000 }, () =>
  withDesktop(async (desktop) => {
    const page = await connectPage(await desktop.launch({ args: ['quillmar://roll/1d20%2B5'] }));
    try {
      await waitForRoll(page, '1d20 + 5');
      assert.equal(await desktop.isMapped(await desktop.popoverWindow()), true);
    } finally {
      await page.close();
    }
  }));

test('xdg-open hands a link to the running instance through the desktop file', { timeout: 90_000 }, () =>
  withDesktop(async (desktop) => {
    // The shipped desktop file, registered for this user, finds the program as "quillmar" on PATH.
    const applications = join(desktop.home, '.local/share/applications');
    await mkdir(applications, { recursive: true });
    await copyFile(desktopFile, join(applications, 'quillmar.desktop'));
    await symlink(PROGRAM, join(desktop.bin, 'quillmar'));
    const env = desktop.env();
    await run('xdg-mime', ['default', 'quillmar.desktop', 'x-scheme-handler/quillmar'], { env });
    const { stdout } = await run('xdg-mime', ['query', 'default', 'x-scheme-handler/quillmar'], { env });
    assert.equal(stdout.trim(), 'quillmar.desktop');

    const { page, popover } = await runningInstance(desktop);
    try {
      // The real xdg-open, not the harness's recording stand-in.
      await run('/usr/bin/xdg-open', ['quillmar://roll/2d6%2B3'], { env, timeout: 20_000 });
      await waitForRoll(page, '2d6 + 3');
      assert.equal(await desktop.isMapped(popover), true);
      assert.deepEqual(await desktop.opened(), []);
    } finally {
      await page.close();
    }
  }));
