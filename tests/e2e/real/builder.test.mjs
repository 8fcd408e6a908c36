// The custom roll builder and the favourite form inside the real program: a typed roll is rolled
// and kept as the last custom roll, a new favourite's shortcut rolls it while the popover is hidden,
// and both are still there after a restart.
import { test } from 'node:test';
import assert from 'node:assert/strict';

import { PANEL_HEIGHT, waitFor, withDesktop } from './lib/desktop.mjs';
import { connectPage } from './lib/page.mjs';

const SHOT = '/tmp/quillmar-real-builder.png';

// Modifier bits of the debugging protocol's key events.
const ALT = 1;
const CONTROL = 2;

/** Clicks the control named `name` (its label, else its text) on the page shown. */
function press(page, name) {
  return page.evaluate(`(() => {
    const wanted = ${JSON.stringify(name)};
    const control = [...document.querySelectorAll('button')].find(
      (b) => (b.getAttribute('aria-label') ?? b.textContent.trim()) === wanted);
    if (!control) throw new Error('no control ' + wanted);
    control.click();
  })()`);
}

/** Types `text` into the field labelled `label`, as a keyboard would. */
async function type(page, label, text) {
  await page.evaluate(`(() => {
    const field = [...document.querySelectorAll('label')].find((l) => l.textContent.trim().startsWith(${JSON.stringify(label)}))?.control;
    if (!field) throw new Error('no field ' + ${JSON.stringify(label)});
    field.focus();
    field.select();
  })()`);
  await page.client.Input.insertText({ text });
}

/** A key press; one with `text` also types it, as Enter must to submit a form. */
async function key(page, { key: name, code, keyCode, modifiers = 0, text }) {
  const down = text === undefined ? { type: 'rawKeyDown' } : { type: 'keyDown', text, unmodifiedText: text };
  for (const event of [down, { type: 'keyUp' }]) {
    await page.client.Input.dispatchKeyEvent({ ...event, key: name, code, windowsVirtualKeyCode: keyCode, modifiers });
  }
}

const ENTER = { key: 'Enter', code: 'Enter', keyCode: 13, text: '\r' };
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
      const popover = await desktop.popoverWindow();
      const icon = await desktop.trayIconCentre();
      await desktop.x(['xdotool', 'mousemove', String(icon.x), String(icon.y), 'click', '1']);
      await waitFor('the popover to show', () => desktop.isMapped(popover));
      await waitFor('the home page to be drawn', async () => (await desktop.brightness(popover)) > 0.05);
      const homeDrawn = await desktop.brightness(popover);

      // The builder: type 2d6+3 and roll it with Enter.
      await press(page, 'Custom roll →');
      await waitFor('the builder', async () => (await heading(page)) === 'Custom roll');
      await type(page, 'Expression', '2d6+3');
      await waitFor('the counters', () => page.evaluate(`document.querySelector('output[aria-label="Modifier value"]').textContent === '+3'`));
      await waitFor('the builder to be drawn', async () => Math.abs((await desktop.brightness(popover)) - homeDrawn) > 0.001);
      await desktop.shootWindow(popover, SHOT);
      await key(page, ENTER);
      await waitFor('the roll on the home page', async () => (await heading(page)) === 'Quillmar' && (await resultTitle(page)) === '2d6 + 3');
      assert.equal(await page.evaluate(`document.querySelector('.last-custom').textContent`), 'Roll 2d6+3');

      // A new favourite with the shortcut Control+Alt+1, recorded from the keyboard.
      await press(page, 'Add favorite');
      await waitFor('the favourite form', async () => (await heading(page)) === 'New favorite');
      await type(page, 'Expression', '1d20+4');
      await type(page, 'Favorite name', 'Grapple');
      await press(page, 'Set shortcut');
      await waitFor('the recorder', () => page.evaluate(`document.body.textContent.includes('Press the new shortcut')`));
      await key(page, { key: '1', code: 'Digit1', keyCode: 49, modifiers: CONTROL | ALT });
      await waitFor('the checked shortcut', () => page.evaluate(`document.querySelector('.favorite-form kbd')?.textContent === 'Control+Alt+1'`));
      assert.equal(await page.evaluate(`document.querySelector('.shortcut-message').textContent`), '');
      await press(page, 'Save favorite');
      await waitFor('the favourite on the home page', async () => (await favoriteNames(page)) === 'Longsword,Stealth,Fireball,Grapple');

      // Its shortcut rolls it while the popover is hidden.
      await key(page, { key: 'Escape', code: 'Escape', keyCode: 27 });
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
