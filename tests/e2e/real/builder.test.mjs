// The custom roll builder and the favourite form inside the real program: a typed roll is rolled
// and kept as the last custom roll, a new favourite's shortcut rolls it while the popover is hidden,
// and both are still there after a restart.
import { test } from 'node:test';
import assert from 'node:assert/strict';

import { PANEL_HEIGHT, waitFor, withDesktop } from './lib/desktop.mjs';
import { ENTER, ESCAPE, connectPage } from './lib/page.mjs';

const SHOT = '/tmp/quillmar-real-builder.png';

// Modifier bits of the debugging protocol's key events.
const ALT = 1;
const CONTROL = 2;

const heading = (page) => page.evaluate(`document.querySelector('h1').textContent`);
const resultTitle = (page) => page.evaluate(`document.querySelector('.result-title')?.textContent ?? null`);
const favoriteNames = (page) =>
  page.evaluate(`[...document.querySelectorAll('.favorite-name')].map((e) => e.textContent).join(',')`);

test('a custom roll and a new favourite with its shortcut, kept across a restart', { timeout: 120_000 }, () =>
  withDesktop(async (desktop) => {
    const first = await desktop.launch();
    let page = await connectPage(first);
    try {
      await waitFor('the starter favourites', async () => (await favoriteNames(page)) === 'Longsword,Stealth,Fireball');
      const popover = await desktop.showByTray();
      await waitFor('the home page to be drawn', async () => (await desktop.brightness(popover)) > 0.05);
      const homeDrawn = await desktop.brightness(popover);

      // The builder: type 2d6+3 and roll it with Enter.
      await page.press('Custom roll →');
      await waitFor('the builder', async () => (await heading(page)) === 'Custom roll');
      await page.type('Expression', '2d6+3');
      await waitFor('the counters', () => page.evaluate(`document.querySelector('output[aria-label="Modifier value"]').textContent === '+3'`));
      await waitFor('the builder to be drawn', async () => Math.abs((await desktop.brightness(popover)) - homeDrawn) > 0.001);
      await desktop.shootWindow(popover, SHOT);
      await page.key(ENTER);
      await waitFor('the roll on the home page', async () => (await heading(page)) === 'Quillmar' && (await resultTitle(page)) === '2d6 + 3');
      assert.equal(await page.evaluate(`document.querySelector('.last-custom').textContent`), 'Roll 2d6+3');

      // A new favourite with the shortcut Control+Alt+1, recorded from the keyboard.
      await page.press('Add favorite');
      await waitFor('the favourite form', async () => (await heading(page)) === 'New favorite');
      await page.type('Expression', '1d20+4');
      await page.type('Favorite name', 'Grapple');
      await page.press('Set shortcut');
      await waitFor('the recorder', () => page.evaluate(`document.body.textContent.includes('Press the new shortcut')`));
      await page.key({ key: '1', code: 'Digit1', keyCode: 49, modifiers: CONTROL | ALT });
      await waitFor('the checked shortcut', () => page.evaluate(`document.querySelector('.favorite-form kbd')?.textContent === 'Control+Alt+1'`));
      assert.equal(await page.evaluate(`document.querySelector('.shortcut-message').textContent`), '');
      await page.press('Save favorite');
      await waitFor('the favourite on the home page', async () => (await favoriteNames(page)) === 'Longsword,Stealth,Fireball,Grapple');

      // Its shortcut rolls it while the popover is hidden.
      await page.key(ESCAPE);
      await waitFor('the popover to hide', async () => !(await desktop.isMapped(popover)));
      await desktop.x(['xdotool', 'key', 'ctrl+alt+1']);
      await waitFor('the favourite rolled by its shortcut', async () => (await resultTitle(page)) === 'Grapple');
      assert.equal(await page.evaluate(`document.querySelector('.status-line').textContent`), '');
    } finally {
      await page.close();
    }

    await first.stop();
    const second = await desktop.launch();
    page = await connectPage(second);
    try {
      await waitFor('the saved favourites after the restart', async () =>
        (await favoriteNames(page)) === 'Longsword,Stealth,Fireball,Grapple');
      assert.equal(await page.evaluate(`document.querySelector('.last-custom').textContent`), 'Roll 2d6+3');
      // The shortcut is registered again at start.
      await desktop.x(['xdotool', 'key', 'ctrl+alt+1']);
      await waitFor('the favourite rolled after the restart', async () => (await resultTitle(page)) === 'Grapple');
    } finally {
      await page.close();
    }
  }, { workArea: `0, ${PANEL_HEIGHT}, 1280, ${800 - PANEL_HEIGHT}` }));
