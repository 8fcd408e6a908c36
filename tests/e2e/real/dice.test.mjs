// The three-dimensional dice in the real program under Xvfb with software GL: the dice of 2d20 and
// of 1d100 come to rest, in the package's own scene, on the faces that were rolled; the card
// holds its values back until they rest. Pictures mid-throw and at rest are kept.
import { test } from 'node:test';
import assert from 'node:assert/strict';

import { PANEL_HEIGHT, waitFor, withDesktop } from './lib/desktop.mjs';
import { diceOnTable } from './lib/dice_scene.mjs';
import { ENTER, ESCAPE, connectPage } from './lib/page.mjs';

const SHOTS = '/tmp/quillmar-real-dice';

const card = (page) =>
  page.evaluate(`(() => ({
    tray: document.querySelector('.dice-tray')?.dataset.trayState ?? null,
    total: document.querySelector('output[aria-label="Total"]')?.textContent ?? null,
    faces: [...document.querySelectorAll('.face:not(.placeholder)')].map((f) => Number(f.textContent)),
    blanks: document.querySelectorAll('.face.placeholder').length,
  }))()`);

// What each die of the package must show for a rolled value: a d100 as its tens and units dice.
function expectedFaces(sides, values) {
  if (sides !== 100) return values.map((value) => ({ type: `d${sides}`, face: value }));
  return values.flatMap((value) => {
    const units = value % 10;
    const tens = (value % 100) - units;
    return [{ type: 'd100', face: tens || 100 }, { type: 'd10', face: units || 10 }];
  });
}

async function rollAndWatch(page, desktop, popover, expression, name) {
  await page.press('Custom roll →');
  await waitFor('the builder', () => page.evaluate(`document.querySelector('h1').textContent === 'Custom roll'`));
  await page.type('Expression', expression);
  await page.key(ENTER);
  const rolling = await waitFor('the dice rolling', async () => {
    const now = await card(page);
    return now.tray === 'rolling' && now;
  });
  // Held back while the dice roll: blank faces and no total.
  assert.equal(rolling.total, 'Rolling…');
  assert.deepEqual(rolling.faces, []);
  assert.ok(rolling.blanks > 0);
  await new Promise((resolve) => setTimeout(resolve, 450));
  await desktop.shootWindow(popover, `${SHOTS}-${name}-throw.png`);

  const shown = await waitFor('the values', async () => {
    const now = await card(page);
    return now.total !== 'Rolling…' && now;
  }, 10_000);
  // Shown when they rest: every die is still by then.
  const atReveal = await diceOnTable(page);
  await waitFor('the throw to finish', async () => (await card(page)).tray === 'settled', 15_000);
  const rested = await diceOnTable(page);
  await desktop.shootSettled(popover, `${SHOTS}-${name}-rest.png`);
  return { shown, atReveal, rested };
}

test('the dice of 2d20 and 1d100 rest on the rolled faces, and the card waits for them', { timeout: 120_000 }, () =>
  withDesktop(async (desktop) => {
    const page = await connectPage(await desktop.launch());
    try {
      await waitFor('the starter favourites', () => page.evaluate(`document.querySelectorAll('.favorite-name').length === 3`));
      const popover = await desktop.showByTray();
      // Prepared at start, with software GL: a drawing surface in the scene host, 3D on.
      await waitFor('the dice scene', () => page.evaluate(`document.querySelector('.dice-scene canvas') !== null`));
      assert.equal(await page.evaluate(`document.querySelector('[aria-label="3D dice"]').getAttribute('aria-pressed')`), 'true');
      assert.equal(await page.evaluate(`document.querySelector('.three-d-note')`), null);

      for (const [expression, sides, name] of [['2d20', 20, 'd20'], ['1d100', 100, 'd100']]) {
        const { shown, atReveal, rested } = await rollAndWatch(page, desktop, popover, expression, name);
        const wanted = expectedFaces(sides, shown.faces);
        assert.equal(shown.faces.length, sides === 100 ? 1 : 2);
        assert.ok(atReveal.every((die) => die.still), `${expression}: still when shown ${JSON.stringify(atReveal)}`);
        assert.deepEqual(atReveal.map(({ type, face }) => ({ type, face })), wanted);
        assert.deepEqual(rested.map(({ type, face }) => ({ type, face })), wanted);
      }
    } finally {
      await page.close();
    }
  }, { workArea: `0, ${PANEL_HEIGHT}, 1280, ${800 - PANEL_HEIGHT}` }));

test('hidden mid-throw, the result shows at once; shown again, the same throw runs and rests on it', { timeout: 90_000 }, () =>
  withDesktop(async (desktop) => {
    const page = await connectPage(await desktop.launch());
    try {
      await waitFor('the starter favourites', () => page.evaluate(`document.querySelectorAll('.favorite-name').length === 3`));
      const popover = await desktop.popoverWindow();
      const icon = await desktop.trayIconCentre();
      await desktop.x(['xdotool', 'mousemove', String(icon.x), String(icon.y), 'click', '1']);
      await waitFor('the popover to show', () => desktop.isMapped(popover));
      await waitFor('the dice scene', () => page.evaluate(`document.querySelector('.dice-scene canvas') !== null`));
      await page.evaluate(`document.querySelector('[aria-label="Roll Fireball"]').click()`);
      await waitFor('the dice rolling', async () => (await card(page)).tray === 'rolling');
      await page.key(ESCAPE);
      await waitFor('the popover to hide', async () => !(await desktop.isMapped(popover)));
      const hidden = await waitFor('the values', async () => {
        const now = await card(page);
        return now.total !== 'Rolling…' && now;
      });
      assert.equal(hidden.tray, 'empty');
      assert.equal(hidden.faces.length, 8);

      // A second launch shows the popover (a click on the icon so soon after hiding would not).
      const second = await desktop.launch({ devtools: false });
      assert.deepEqual(await second.exit(), { code: 0, signal: null });
      await waitFor('the popover to show again', () => desktop.isMapped(popover));
      await waitFor('the throw to run again and finish', async () => (await card(page)).tray === 'settled', 20_000);
      const again = await card(page);
      assert.deepEqual(again.faces, hidden.faces);
      assert.deepEqual((await diceOnTable(page)).map(({ type, face }) => ({ type, face })), expectedFaces(6, hidden.faces));
    } finally {
      await page.close();
    }
  }, { workArea: `0, ${PANEL_HEIGHT}, 1280, ${800 - PANEL_HEIGHT}` }));

test('without WebGL the dice are unavailable and a roll shows at once', { timeout: 90_000 }, () =>
  withDesktop(async (desktop) => {
    const page = await connectPage(await desktop.launch({ env: { QTWEBENGINE_CHROMIUM_FLAGS: '--disable-gpu' } }));
    try {
      await waitFor('the starter favourites', () => page.evaluate(`document.querySelectorAll('.favorite-name').length === 3`));
      await waitFor('the note', () => page.evaluate(`document.querySelector('.three-d-note')?.textContent === '3D unavailable'`));
      assert.equal(await page.evaluate(`document.querySelector('[aria-label="3D dice"]').disabled`), true);
      assert.equal(await page.evaluate(`document.querySelector('.dice-scene').childElementCount`), 0);
      await page.evaluate(`document.querySelector('[aria-label="Roll d20"]').click()`);
      const shown = await waitFor('the result', async () => {
        const now = await card(page);
        return now.total !== null && now;
      });
      assert.equal(shown.tray, null);
      assert.equal(shown.faces.length, 1);
      assert.equal(shown.total, String(shown.faces[0]));
    } finally {
      await page.close();
    }
  }));
