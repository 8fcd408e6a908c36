// The settings page of the real program under Xvfb: a main shortcut recorded on the page is
// registered and saved, the new key toggles the popover from the X server, and the old one is
// given back; a natural-20 sound chosen through the web view's file dialog is stored, and the
// same file can be chosen again after going back to the default.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { execFile, spawn } from 'node:child_process';
import { existsSync } from 'node:fs';
import { mkdtemp, readFile, writeFile } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { promisify } from 'node:util';

import { PROGRAM, waitFor, withDesktop } from './lib/desktop.mjs';
import { connectPage } from './lib/page.mjs';
import { toneWav } from '../../../web/tools/wav.mjs';

const run = promisify(execFile);
const SHOT = '/tmp/quillmar-real-settings.png';

// X keycode of D and the modifier bits of Shift and Alt.
const KEY_D = 40;
const SHIFT = 1;
const MOD1 = 8;
// The modifier bits of the debugging protocol's key events.
const CDP_ALT = 1;
const CDP_CONTROL = 2;

const heading = (page) => page.evaluate(`document.querySelector('h1').textContent`);
const shownShortcut = (page) => page.evaluate(`document.querySelector('.settings-page kbd')?.textContent ?? null`);

async function dataFile(desktop, name) {
  const header = await readFile(join(dirname(PROGRAM), 'generated/build_settings.h'), 'utf8');
  const identifier = header.match(/identifier = "([^"]*)"/)[1];
  return join(desktop.home, '.local/share', identifier, name);
}

/** Whether another X client can take `keycode` with `modifiers`, that is whether nobody holds it. */
async function keyIsFree(desktop, keycode, modifiers) {
  const dir = await mkdtemp(join(tmpdir(), 'quillmar-grabber-'));
  const grabber = join(dir, 'key_grabber');
  const source = fileURLToPath(new URL('./helpers/key_grabber.c', import.meta.url));
  const { stdout } = await run('pkg-config', ['--cflags', '--libs', 'xcb']);
  await run('cc', ['-o', grabber, source, ...stdout.trim().split(/\s+/)]);
  const child = spawn(grabber, [String(keycode), String(modifiers)], {
    env: desktop.env(),
    stdio: 'pipe',
  });
  const held = await new Promise((resolve) => {
    child.stdout.on('data', (chunk) => String(chunk).includes('held') && resolve(true));
    child.once('exit', () => resolve(false));
  });
  child.stdin.end();
  return held;
}

test('a shortcut recorded on the settings page is saved and toggles the popover', { timeout: 120_000 }, () =>
  withDesktop(async (desktop) => {
    const launch = await desktop.launch();
    const page = await connectPage(launch);
    const popover = await desktop.popoverWindow();
    const mapped = (wanted) =>
      waitFor(
        `the popover to be ${wanted ? 'shown' : 'hidden'}`,
        async () => (await desktop.isMapped(popover)) === wanted,
      );
    try {
      await desktop.x(['xdotool', 'key', 'alt+shift+d']);
      await mapped(true);
      await waitFor('the home page', async () => (await heading(page)) === 'Quillmar');
      await page.press('Settings');
      await waitFor('the settings page', async () => (await shownShortcut(page)) === 'Alt+Shift+D');

      await page.press('Change shortcut');
      await waitFor('the recorder to listen', () =>
        page.evaluate(`document.querySelector('.shortcut-prompt')?.textContent === 'Press the new shortcut'`),
      );
      await page.key({
        key: 'j',
        code: 'KeyJ',
        keyCode: 74,
        modifiers: CDP_CONTROL | CDP_ALT,
      });
      await waitFor('the new shortcut on the page', async () => (await shownShortcut(page)) === 'Control+Alt+J');
      const file = await dataFile(desktop, 'settings.json');
      await waitFor(
        'the new shortcut saved',
        async () => JSON.parse(await readFile(file, 'utf8')).shortcut === 'Control+Alt+J',
      );
      assert.equal(await page.evaluate(`document.querySelector('.settings-page .line.error').textContent`), '');
      await desktop.shootSettled(popover, SHOT);

      // The new key hides the popover and shows it again, from any application.
      await desktop.x(['xdotool', 'key', 'ctrl+alt+j']);
      await mapped(false);
      await desktop.x(['xdotool', 'key', 'ctrl+alt+j']);
      await mapped(true);
      assert.equal(await heading(page), 'Settings');
      // The old key went back to the system.
      assert.equal(await keyIsFree(desktop, KEY_D, MOD1 | SHIFT), true);
    } finally {
      await page.close();
    }
  }),
);

/** Presses the button labelled `label` with a user gesture, which opening a dialog needs. */
function pressAsUser(page, label) {
  return page.evaluate(`document.querySelector('[aria-label=${JSON.stringify(label)}]').click()`, {
    userGesture: true,
  });
}

test(
  'a sound chosen through the file dialog is stored, and the same file can be chosen again',
  { timeout: 150_000 },
  () =>
    withDesktop(async (desktop) => {
      const wav = toneWav(0.5, 9000 / 32767);
      const chosen = join(desktop.root, 'ding.wav');
      await writeFile(chosen, wav);
      const launch = await desktop.launch();
      const page = await connectPage(launch);
      const popover = await desktop.popoverWindow();
      const stored = await dataFile(desktop, 'natural-20-sound');
      // Without a window manager the focus does not come back after a dialog: show the popover again.
      const show = async () => {
        if (await desktop.isMapped(popover)) return;
        await desktop.x(['xdotool', 'key', 'alt+shift+d']);
        await waitFor('the popover to show', () => desktop.isMapped(popover));
      };
      const chooseThroughDialog = async () => {
        await show();
        await pressAsUser(page, 'Choose sound for a natural 20');
        const dialog = await waitFor('the "Open" dialog', async () => {
          const found = await desktop.x(['xdotool', 'search', '--name', '^Open$']);
          return found && found.trim().split('\n')[0];
        });
        await desktop.x(['xdotool', 'windowfocus', '--sync', dialog]);
        assert.equal(await desktop.isMapped(popover), true, 'the popover hid behind the file dialog');
        await desktop.x(['xdotool', 'type', '--delay', '15', chosen]);
        await desktop.x(['xdotool', 'key', 'Return']);
        await waitFor('the sound stored', () => existsSync(stored), 30_000);
        assert.deepEqual(await readFile(stored), wav);
        await waitFor('Use default offered', () =>
          page.evaluate(`!!document.querySelector('[aria-label="Use default sound for a natural 20"]')`),
        );
        assert.equal(await page.evaluate(`document.querySelector('.sounds-message').textContent`), '');
        assert.equal(
          await page.evaluate(`document.querySelector('.popover > [aria-live="polite"]').textContent`),
          'Sound chosen.',
        );
      };
      try {
        await show();
        await waitFor('the home page', async () => (await heading(page)) === 'Quillmar');
        await page.press('Settings');
        await waitFor('the settings page', async () => (await heading(page)) === 'Settings');
        await chooseThroughDialog();

        await show();
        await page.press('Use default sound for a natural 20');
        await waitFor('the sound removed', () => !existsSync(stored));
        await chooseThroughDialog();
      } finally {
        await page.close();
      }
    }),
);
