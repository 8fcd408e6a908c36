// Global shortcuts of the real program under Xvfb: the main shortcut toggles the popover (also
// with NumLock or CapsLock on), a key another X client holds is a conflict, a favourite's
// shortcut hands the favourite to the page, and a held shortcut acts once despite key repeat.
import { test, before } from 'node:test';
import assert from 'node:assert/strict';
import { execFile, spawn } from 'node:child_process';
import { mkdir, mkdtemp, readFile, writeFile } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { promisify } from 'node:util';

import { PROGRAM, waitFor, withDesktop } from './lib/desktop.mjs';
import { connectPage } from './lib/page.mjs';

const run = promisify(execFile);
const grabberSource = fileURLToPath(new URL('./helpers/key_grabber.c', import.meta.url));
let grabber;

// X keycodes of the keys used here (the kernel's codes plus 8) and the modifier bits.
const KEY_H = 43;
const CONTROL = 4;
const MOD1 = 8;

before(async () => {
  const dir = await mkdtemp(join(tmpdir(), 'quillmar-grabber-'));
  grabber = join(dir, 'key_grabber');
  const { stdout } = await run('pkg-config', ['--cflags', '--libs', 'xcb']);
  await run('cc', ['-o', grabber, grabberSource, ...stdout.trim().split(/\s+/)]);
});

async function dataDir(desktop) {
  const header = await readFile(join(dirname(PROGRAM), 'generated/build_settings.h'), 'utf8');
  const identifier = header.match(/identifier = "([^"]*)"/)[1];
  const dir = join(desktop.home, '.local/share', identifier);
  await mkdir(dir, { recursive: true });
  return dir;
}

/** Another client holding `keycode` with `modifiers` until the returned stop() is called. */
async function holdKey(desktop, keycode, modifiers) {
  const child = spawn(grabber, [String(keycode), String(modifiers)], {
    env: desktop.env(),
    stdio: ['pipe', 'pipe', 'pipe'],
  });
  let err = '';
  child.stderr.on('data', (chunk) => (err += chunk));
  await new Promise((resolve, reject) => {
    child.stdout.on('data', (chunk) => String(chunk).includes('held') && resolve());
    child.once('exit', () => reject(new Error(`the other client could not hold the key: ${err}`)));
  });
  return () => child.stdin.end();
}

async function started(desktop) {
  const launch = await desktop.launch();
  const page = await connectPage(launch);
  const popover = await desktop.popoverWindow();
  return { launch, page, popover };
}

function mapped(desktop, popover, wanted) {
  return waitFor(`the popover to be ${wanted ? 'shown' : 'hidden'}`,
                 async () => (await desktop.isMapped(popover)) === wanted);
}

async function invoke(page, command, args = {}) {
  const reply = await page.call('invoke', command, JSON.stringify(args));
  assert.equal(reply.kind, 'json', reply.data);
  return JSON.parse(reply.data);
}

test('the main shortcut toggles the popover, with NumLock or CapsLock on too', { timeout: 90_000 }, () =>
  withDesktop(async (desktop) => {
    const { page, popover } = await started(desktop);
    try {
      assert.equal(await desktop.isMapped(popover), false);
      await desktop.x(['xdotool', 'key', 'alt+shift+d']);
      await mapped(desktop, popover, true);
      await desktop.x(['xdotool', 'key', 'alt+shift+d']);
      await mapped(desktop, popover, false);

      await desktop.x(['xdotool', 'key', 'Num_Lock']);
      await desktop.x(['xdotool', 'key', 'alt+shift+d']);
      await mapped(desktop, popover, true);
      await desktop.x(['xdotool', 'key', 'alt+shift+d']);
      await mapped(desktop, popover, false);
      await desktop.x(['xdotool', 'key', 'Num_Lock']);

      // CapsLock is no part of the shortcut either.
      await desktop.x(['xdotool', 'key', 'Caps_Lock']);
      await desktop.x(['xdotool', 'key', 'alt+shift+d']);
      await mapped(desktop, popover, true);
      await desktop.x(['xdotool', 'key', 'Caps_Lock']);
    } finally {
      await page.close();
    }
  }));

test('a key another X client holds is a conflict, and the old key keeps working', { timeout: 90_000 }, () =>
  withDesktop(async (desktop) => {
    const release = await holdKey(desktop, KEY_H, CONTROL | MOD1);
    const { page, popover } = await started(desktop);
    try {
      await page.openRawChannel();
      assert.deepEqual(await invoke(page, 'set_shortcut', { accelerator: 'Control+Alt+H' }),
                       { kind: 'conflict', accelerator: 'Control+Alt+H' });
      assert.deepEqual(await invoke(page, 'shortcut_status'),
                       { kind: 'conflict', accelerator: 'Control+Alt+H' });
      assert.deepEqual(await invoke(page, 'check_favorite_shortcut', { id: '', accelerator: 'Control+Alt+H' }),
                       { kind: 'conflict', accelerator: 'Control+Alt+H' });
      await desktop.x(['xdotool', 'key', 'alt+shift+d']);
      await mapped(desktop, popover, true);

      // Once the other client lets go, the key is ours to take.
      release();
      await waitFor('the key to be free', async () =>
        (await invoke(page, 'check_favorite_shortcut', { id: '', accelerator: 'Control+Alt+H' })).kind === 'registered');
      assert.deepEqual(await invoke(page, 'set_shortcut', { accelerator: 'Control+Alt+H' }),
                       { kind: 'registered', accelerator: 'Control+Alt+H' });
      await desktop.x(['xdotool', 'key', 'ctrl+alt+h']);
      await mapped(desktop, popover, false);
      // The old key went back to the system.
      const stop = await holdKey(desktop, 40, MOD1 | 1);  // Alt+Shift+D
      stop();
    } finally {
      await page.close();
    }
  }));

test('a favourite\'s shortcut hands the favourite to the page', { timeout: 90_000 }, () =>
  withDesktop(async (desktop) => {
    const dir = await dataDir(desktop);
    await writeFile(join(dir, 'settings.json'), JSON.stringify({ schemaVersion: 2, shortcut: 'Alt+Shift+D', seeded: true }));
    await writeFile(join(dir, 'favorites.json'), JSON.stringify({
      schemaVersion: 1,
      favorites: [{ id: 'fireball', name: 'Fireball', expression: '8d6', mode: 'normal', shortcut: 'Control+Alt+F' }],
    }));
    const { page, popover } = await started(desktop);
    try {
      await page.openRawChannel();
      await desktop.x(['xdotool', 'key', 'ctrl+alt+f']);
      assert.equal(await page.event('pending-roll'), 'null');
      await mapped(desktop, popover, true);
      assert.deepEqual(await invoke(page, 'take_pending_roll'), { kind: 'favorite', id: 'fireball', source: 'shortcut' });
    } finally {
      await page.close();
    }
  }));

/**
 * Holds `keys` down long enough for the server's key repeat to run, then lets go; `during` is
 * polled while the key is down. Xvfb repeats held keys unless told not to.
 */
async function holdKeys(desktop, keys, during = async () => {}) {
  await desktop.x(['xset', 'r', 'on']);
  assert.match(await desktop.x(['xset', 'q']), /auto repeat:\s+on/);
  await desktop.x(['xdotool', 'keydown', keys]);
  const until = Date.now() + 1500;
  try {
    while (Date.now() < until) {
      await during();
      await new Promise((resolve) => setTimeout(resolve, 30));
    }
  } finally {
    await desktop.x(['xdotool', 'keyup', keys]);
  }
}

test('a held main shortcut toggles the popover once, and the next press toggles it again', { timeout: 90_000 }, () =>
  withDesktop(async (desktop) => {
    const { page, popover } = await started(desktop);
    try {
      let hiddenWhileHeld = 0;
      let seenShown = false;
      await holdKeys(desktop, 'alt+shift+d', async () => {
        const shown = await desktop.isMapped(popover);
        seenShown ||= shown;
        if (seenShown && !shown) hiddenWhileHeld += 1;
      });
      assert.equal(hiddenWhileHeld, 0, 'the key repeat hid the popover again');
      await mapped(desktop, popover, true);
      await desktop.x(['xdotool', 'key', 'alt+shift+d']);
      await mapped(desktop, popover, false);
    } finally {
      await page.close();
    }
  }));

test('a held favourite shortcut hands the favourite over once', { timeout: 90_000 }, () =>
  withDesktop(async (desktop) => {
    const dir = await dataDir(desktop);
    await writeFile(join(dir, 'settings.json'), JSON.stringify({ schemaVersion: 2, shortcut: 'Alt+Shift+D', seeded: true }));
    await writeFile(join(dir, 'favorites.json'), JSON.stringify({
      schemaVersion: 1,
      favorites: [{ id: 'fireball', name: 'Fireball', expression: '8d6', mode: 'normal', shortcut: 'Control+Alt+F' }],
    }));
    const { page, popover } = await started(desktop);
    try {
      await page.openRawChannel();
      await holdKeys(desktop, 'ctrl+alt+f');
      await mapped(desktop, popover, true);
      await page.event('pending-roll');
      const count = () => page.evaluate(`window.__raw.events.filter(([n]) => n === 'pending-roll').length`);
      assert.equal(await count(), 1);
      // A real second press still counts.
      await desktop.x(['xdotool', 'key', 'ctrl+alt+f']);
      await waitFor('a second pending roll', async () => (await count()) === 2);
    } finally {
      await page.close();
    }
  }));

test('a key held in the shown popover still reaches the page as a repeat', { timeout: 90_000 }, () =>
  withDesktop(async (desktop) => {
    const { page, popover } = await started(desktop);
    try {
      await desktop.x(['xdotool', 'key', 'alt+shift+d']);
      await mapped(desktop, popover, true);
      await waitFor('the page to have the focus', () => page.evaluate('document.hasFocus()'));
      await page.evaluate(`window.__held = []; addEventListener('keydown', (e) => e.code === 'KeyQ' && window.__held.push(e.repeat), true)`);
      await holdKeys(desktop, 'q');
      const held = await page.evaluate('window.__held');
      assert.ok(held.length > 2, `only ${held.length} key downs`);
      assert.deepEqual(held, [false, ...held.slice(1).map(() => true)]);
    } finally {
      await page.close();
    }
  }));
