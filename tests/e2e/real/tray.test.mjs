// The tray icon of the real program, docked in trayer: a left click toggles the popover under
// it, a right click opens its menu.
import { test } from 'node:test';
import assert from 'node:assert/strict';

import { waitFor, withDesktop } from './lib/desktop.mjs';
import { connectPage } from './lib/page.mjs';

const PANEL_HEIGHT = 24;

/** The icon's centre on the screen, once the tray host has docked it. */
async function trayIconCentre(desktop) {
  return waitFor('the tray icon', async () => {
    const tree = await desktop.x(['xwininfo', '-root', '-tree']);
    const match = typeof tree === 'string' &&
      tree.match(/"quillmar": \("quillmar" "quillmar"\)\s+(\d+)x(\d+)\+-?\d+\+-?\d+\s+\+(-?\d+)\+(-?\d+)/);
    if (!match) return null;
    const [width, height, x, y] = match.slice(1).map(Number);
    // Docked: inside the panel at the top of the screen.
    return y >= 0 && y < PANEL_HEIGHT ? { x: x + Math.floor(width / 2), y: y + Math.floor(height / 2) } : null;
  });
}

test('a left click on the tray icon shows the popover below it, another hides it', { timeout: 60_000 }, () =>
  withDesktop(async (desktop) => {
    const page = await connectPage(await desktop.launch());
    try {
      const popover = await desktop.popoverWindow();
      const icon = await trayIconCentre(desktop);
      // Two clicks close together in time and place are a double click, which toggles nothing:
      // the second one lands on the icon's other side.
      const click = (dx) => desktop.x(['xdotool', 'mousemove', String(icon.x + dx), String(icon.y), 'click', '1']);

      await click(-7);
      await waitFor('the popover to show', () => desktop.isMapped(popover));
      const geometry = await desktop.x(['xwininfo', '-id', popover]);
      const top = Number(geometry.match(/Absolute upper-left Y:\s+(-?\d+)/)[1]);
      assert.ok(top >= PANEL_HEIGHT, `the popover (top ${top}) sits below the panel`);

      await click(7);
      await waitFor('the popover to hide', async () => !(await desktop.isMapped(popover)));
      assert.equal(await page.evaluate('document.title'), 'Quillmar');
    } finally {
      await page.close();
    }
  }, { workArea: `0, ${PANEL_HEIGHT}, 1280, ${800 - PANEL_HEIGHT}` }));

test('a right click on the tray icon opens its menu', { timeout: 60_000 }, () =>
  withDesktop(async (desktop) => {
    const app = await desktop.launch();
    const page = await connectPage(app);
    try {
      const icon = await trayIconCentre(desktop);
      const windowsBefore = await desktop.x(['xwininfo', '-root', '-children']);
      await desktop.x(['xdotool', 'mousemove', String(icon.x), String(icon.y), 'click', '3']);
      // The menu is a new mapped top-level window of the program.
      await waitFor('the tray menu', async () => {
        const tree = await desktop.x(['xwininfo', '-root', '-tree']);
        const menus = [...tree.matchAll(/^\s*(0x[0-9a-f]+) "[^"]*": \("quillmar" "quillmar"\)\s+(\d+)x(\d+)/gm)]
          .filter(([, id]) => !windowsBefore.includes(id));
        for (const [, id, width, height] of menus) {
          if (Number(width) > 40 && Number(height) > 40 && (await desktop.isMapped(id))) return true;
        }
        return false;
      });
      assert.ok(app.running);
    } finally {
      await page.close();
    }
  }));
