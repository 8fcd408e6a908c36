// The home page inside the real program: the start's load_state over the real channel fills the
// favourites, a quick die rolls and the result card shows it; a picture of the popover is kept.
import { test } from 'node:test';
import assert from 'node:assert/strict';

import { PANEL_HEIGHT, waitFor, withDesktop } from './lib/desktop.mjs';
import { connectPage } from './lib/page.mjs';

const SHOT_BEFORE = '/tmp/quillmar-real-home.png';
const SHOT_AFTER = '/tmp/quillmar-real-home-rolled.png';

test('the home page loads its state through the real channel and rolls a quick die', { timeout: 90_000 }, () =>
  withDesktop(async (desktop) => {
    const page = await connectPage(await desktop.launch());
    try {
      // A first run: the backend seeded the three starter favourites.
      await waitFor('the starter favourites', async () =>
        (await page.evaluate(`[...document.querySelectorAll('.favorite-name')].map((e) => e.textContent).join(',')`)) ===
          'Longsword,Stealth,Fireball');
      assert.equal(await page.evaluate(`document.querySelector('.status-line').textContent`), '');
      assert.equal(await page.evaluate(`document.querySelector('h1').textContent`), 'Quillmar');

      const popover = await desktop.showByTray();
      // The window follows the page's size request.
      await waitFor('the popover to fit its content', async () => {
        const height = await page.evaluate(`document.querySelector('.popover').getBoundingClientRect().height`);
        const inner = await page.evaluate('innerHeight');
        return Math.abs(height - inner) <= 1 && inner > 480;
      });
      await waitFor('the popover to be drawn', async () => (await desktop.brightness(popover)) > 0.05);
      const drawnBefore = await desktop.brightness(popover);
      await desktop.shootWindow(popover, SHOT_BEFORE);

      await page.evaluate(`document.querySelector('[aria-label="Roll d20"]').click()`);
      // With 3D on the values show once the dice rest.
      const card = await waitFor('the result card', () => page.evaluate(`(() => {
        const title = document.querySelector('.result-title');
        const shown = document.querySelector('output[aria-label="Total"]')?.textContent !== 'Rolling…';
        return title && shown && {
          title: title.textContent,
          faces: [...document.querySelectorAll('.face')].map((f) => f.getAttribute('aria-label')),
          total: document.querySelector('output[aria-label="Total"]').textContent,
          spoken: document.querySelector('[aria-live="polite"]').textContent,
        };
      })()`));
      const total = Number(card.total);
      assert.equal(card.title, '1d20');
      assert.ok(Number.isInteger(total) && total >= 1 && total <= 20, `total ${card.total}`);
      assert.deepEqual(card.faces, [`${total}, kept`]);
      await waitFor('the announcement', async () =>
        (await page.evaluate(`document.querySelector('[aria-live="polite"]').textContent`)) === `1d20: ${total}. ${total}.`);
      // The card with its result on screen, not only in the page.
      await waitFor('the result to be drawn', async () => Math.abs((await desktop.brightness(popover)) - drawnBefore) > 0.001);
      await desktop.shootWindow(popover, SHOT_AFTER);
    } finally {
      await page.close();
    }
  }, { workArea: `0, ${PANEL_HEIGHT}, 1280, ${800 - PANEL_HEIGHT}` }));
