// The diagnostics page of the real program, opened from the tray menu: its rows tell where the
// popover really is, what the main shortcut does and why the last link was refused, and Copy
// report puts the report on the clipboard.
import { test } from 'node:test';
import assert from 'node:assert/strict';

import { VERSION } from './lib/build_settings.mjs';
import { PANEL_HEIGHT, waitFor, withDesktop } from './lib/desktop.mjs';
import { connectPage } from './lib/page.mjs';
import { pickMenuItem } from './lib/tray_menu.mjs';

const DIAGNOSTICS_ITEM = 3;
const rect = ({ x, y, width, height }) => `${x}, ${y} · ${width} × ${height}`;

test('Diagnostics from the tray menu shows the placement, the monitor, the shortcut and the refused link', { timeout: 90_000 }, () =>
  withDesktop(async (desktop) => {
    const page = await connectPage(await desktop.launch());
    try {
      const popover = await desktop.popoverWindow();
      const icon = await desktop.trayIconRect();
      // A second launch with a link of an action there is none of: refused, and remembered.
      const second = await desktop.launch({ args: ['quillmar://nope'], devtools: false });
      assert.deepEqual(await second.exit(), { code: 0, signal: null });

      await pickMenuItem(desktop, DIAGNOSTICS_ITEM);
      await waitFor('the diagnostics page', () =>
        page.evaluate(`document.querySelector('.popover-header .title')?.textContent === 'Diagnostics' &&
                       document.querySelectorAll('.fact').length > 0`));
      await waitFor('the popover to show', () => desktop.isMapped(popover));

      // The report of the arrival was taken before the page asked for its own height with the rows
      // in it: once the window has that height and is drawn, Refresh until the rows tell where it is.
      await desktop.shootSettled(popover, '/tmp/quillmar-e2e-diagnostics.png');
      const rows = await waitFor('rows that tell where the popover is', async () => {
        const read = Object.fromEntries(await page.evaluate(
          `[...document.querySelectorAll('.fact')].map((row) => [row.querySelector('dt').textContent, row.querySelector('dd').textContent])`));
        const shown = await desktop.windowGeometry(popover);
        if (read['Placement'] === rect(shown) && read['Requested'] === `${shown.width} × ${shown.height}`) return read;
        await page.press('Refresh');
        return false;
      });
      assert.deepEqual(Object.keys(rows), ['System', 'Tray icon', 'Monitor', 'Work area', 'Scale', 'Requested',
                                           'Placement', 'Monitors', 'Last link not understood']);
      assert.equal(rows['System'], `linux · Quillmar ${VERSION}`);
      assert.equal(rows['Tray icon'], rect(icon));
      assert.equal(rows['Monitor'], '0, 0 · 1280 × 800');
      assert.equal(rows['Work area'], `0, ${PANEL_HEIGHT} · 1280 × ${800 - PANEL_HEIGHT}`);
      assert.equal(rows['Scale'], '1');
      assert.equal(rows['Monitors'], '1');
      assert.equal(rows['Last link not understood'], 'unknown_action · 15 bytes');
      assert.equal(await page.evaluate(`document.querySelector('.shortcut-line').textContent`),
                   'Shortcut Alt+Shift+D is active');

      await page.press('Copy report');
      await waitFor('"Copied"', () =>
        page.evaluate(`document.querySelector('.diagnostics-page [role="status"]').textContent === 'Copied'`));
      const copied = await desktop.x(['xclip', '-o', '-selection', 'clipboard']);
      assert.ok(copied.startsWith('{\n  "platform": "linux",\n  "appVersion": '), copied);
      const report = JSON.parse(copied);
      assert.deepEqual(Object.keys(report), ['platform', 'appVersion', 'tray', 'monitor', 'workArea', 'scale',
                                             'requested', 'placement', 'monitors', 'shortcut', 'lastLink']);
      assert.deepEqual(report.lastLink, { reason: 'unknown_action', length: 15 });
      assert.equal(report.monitors.length, 1);

      await desktop.shootSettled(popover, '/tmp/quillmar-e2e-diagnostics.png');
    } finally {
      await page.close();
    }
  }, { workArea: `0, ${PANEL_HEIGHT}, 1280, ${800 - PANEL_HEIGHT}` }));
