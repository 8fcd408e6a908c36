// The tray icon of the real program, docked in trayer: a left click toggles the popover under
// it, a right click opens its menu.
import { spawn } from 'node:child_process';
import { test } from 'node:test';
import assert from 'node:assert/strict';

import { PANEL_HEIGHT, waitFor, withDesktop } from './lib/desktop.mjs';
import { connectPage } from './lib/page.mjs';
import { openMenu, pickMenuItem } from './lib/tray_menu.mjs';

const SCREEN_WIDTH = 1280;
const WORK_AREA = `0, ${PANEL_HEIGHT}, ${SCREEN_WIDTH}, ${800 - PANEL_HEIGHT}`;
const MARGIN = 8;

/** Another X client's window (an xmessage), for taking the focus away; stopped by `close`. */
async function otherWindow(desktop) {
  const child = spawn('xmessage', ['-geometry', '+40+300', 'another window'], { env: desktop.env(), stdio: 'ignore' });
  const id = await waitFor('the other window', async () => {
    const found = await desktop.x(['xdotool', 'search', '--onlyvisible', '--class', 'xmessage']);
    return typeof found === 'string' && found.trim().split('\n')[0];
  });
  return { id, close: () => child.kill('SIGTERM') };
}

test('a left click on the tray icon shows the popover below it, another hides it', { timeout: 60_000 }, () =>
  withDesktop(async (desktop) => {
    const page = await connectPage(await desktop.launch());
    try {
      const popover = await desktop.popoverWindow();
      const icon = await desktop.trayIconCentre();
      // Two clicks on different sides of the icon, each waited for: two single clicks.
      const click = (dx) => desktop.x(['xdotool', 'mousemove', String(icon.x + dx), String(icon.y), 'click', '1']);

      await click(-7);
      await waitFor('the popover to show', () => desktop.isMapped(popover));
      const { y: top } = await desktop.windowGeometry(popover);
      assert.ok(top >= PANEL_HEIGHT, `the popover (top ${top}) sits below the panel`);

      await click(7);
      await waitFor('the popover to hide', async () => !(await desktop.isMapped(popover)));
      assert.equal(await page.evaluate('document.title'), 'Quillmar');
    } finally {
      await page.close();
    }
  }, { workArea: `0, ${PANEL_HEIGHT}, 1280, ${800 - PANEL_HEIGHT}` }));

// The toolkit reports the second of two quick clicks as a double click: it still toggles.
test('a quick second click on the tray icon hides the popover the first one showed', { timeout: 60_000 }, () =>
  withDesktop(async (desktop) => {
    const page = await connectPage(await desktop.launch());
    try {
      const events = await recordEvents(page, ['popover-visibility']);
      const popover = await desktop.popoverWindow();
      const icon = await desktop.trayIconCentre();
      await desktop.x(['xdotool', 'mousemove', String(icon.x), String(icon.y), 'click', '--repeat', '2', '--delay', '120', '1']);
      assert.deepEqual(await waitFor('the popover to show and hide again', async () => {
        const seen = await events();
        return seen.length >= 2 && seen;
      }), [['popover-visibility', 'true'], ['popover-visibility', 'false']]);
      assert.equal(await desktop.isMapped(popover), false);
    } finally {
      await page.close();
    }
  }, { workArea: WORK_AREA }));

test('a right click on the tray icon opens its menu', { timeout: 60_000 }, () =>
  withDesktop(async (desktop) => {
    const app = await desktop.launch();
    const page = await connectPage(app);
    try {
      await openMenu(desktop);
      assert.ok(app.running);
    } finally {
      await page.close();
    }
  }));

test('the popover window carries the program\'s icon at 32 and 256 pixels', { timeout: 60_000 }, () =>
  withDesktop(async (desktop) => {
    const page = await connectPage(await desktop.launch());
    try {
      const popover = await desktop.popoverWindow();
      // Without -len, xprop reads only the start of a property this long.
      const icons = await desktop.x(['xprop', '-len', '4000000', '-id', popover, '_NET_WM_ICON']);
      const sizes = [...String(icons).matchAll(/Icon \((\d+) x (\d+)\)/g)].map(([, w, h]) => `${w}x${h}`);
      assert.deepEqual(sizes.sort(), ['256x256', '32x32']);
    } finally {
      await page.close();
    }
  }));

// Trayer at each end of the top edge and in the middle: the popover is centred under the icon
// unless that would take it closer than one margin to a side of the work area.
const PLACEMENTS = [
  { align: 'left', expected: () => MARGIN },
  { align: 'center', expected: (centred) => centred },
  { align: 'right', expected: (centred, width) => SCREEN_WIDTH - MARGIN - width },
];

for (const { align, expected } of PLACEMENTS) {
  test(`the popover sits under the tray icon, one margin below the work area's top (tray host ${align})`,
       { timeout: 90_000 }, () =>
    withDesktop(async (desktop) => {
      const placedUnderIcon = async (popover, icon, how) => {
        const shown = await desktop.windowGeometry(popover);
        const centred = Math.round(icon.x + icon.width / 2 - shown.width / 2);
        const clamped = Math.max(Math.min(centred, SCREEN_WIDTH - MARGIN - shown.width), MARGIN);
        assert.equal(clamped, expected(centred, shown.width), `the ${align} case is the one meant`);
        assert.deepEqual({ x: shown.x, y: shown.y }, { x: clamped, y: PANEL_HEIGHT + MARGIN },
                         `placed ${how}; icon ${JSON.stringify(icon)}, width ${shown.width}`);
      };

      // Before any click the placement asks the tray icon where it is.
      const first = await desktop.launch();
      await (await connectPage(first)).close();
      let popover = await desktop.popoverWindow();
      let icon = await desktop.trayIconRect();
      const second = await desktop.launch({ devtools: false });
      assert.deepEqual(await second.exit(), { code: 0, signal: null });
      await waitFor('the popover to show', () => desktop.isMapped(popover));
      await placedUnderIcon(popover, icon, 'from the icon\'s own rectangle');
      await waitFor('the popover to be drawn', async () => (await desktop.brightness(popover)) > 0.05);
      await desktop.shootWindow(popover, `/tmp/quillmar-e2e-tray-${align}.png`);
      await first.stop();

      // A new run, shown by a click: anchored at the rectangle the click reports.
      await (await connectPage(await desktop.launch())).close();
      popover = await desktop.popoverWindow();
      icon = await desktop.trayIconRect();
      await desktop.x(['xdotool', 'mousemove', String(icon.x + Math.floor(icon.width / 2)),
                       String(icon.y + Math.floor(icon.height / 2)), 'click', '1']);
      await waitFor('the popover to show at the click', () => desktop.isMapped(popover));
      await placedUnderIcon(popover, icon, 'at the click');
    }, { workArea: WORK_AREA, trayAlign: align }));
}

/** Listens on a raw channel of the page for `names`; resolves with a reader of what arrived, in order. */
async function recordEvents(page, names) {
  await page.openRawChannel();
  await page.evaluate('window.__raw.core.ready()');
  for (const name of names) {
    assert.deepEqual(await page.call('shell', 'plugin:event|listen', JSON.stringify({ event: name })),
                     { kind: 'json', data: 'null' });
  }
  return () => page.evaluate(`window.__raw.events.filter(([n]) => ${JSON.stringify(names)}.includes(n))`);
}

test('giving the focus to another window hides the popover', { timeout: 90_000 }, () =>
  withDesktop(async (desktop) => {
    const page = await connectPage(await desktop.launch());
    const other = await otherWindow(desktop);
    try {
      const events = await recordEvents(page, ['popover-visibility']);
      const popover = await desktop.showByTray();
      // A focus loss within 150 ms of showing is ignored: then the focus comes back for another try
      // (not at once: the toolkit lets a quick return of the focus cancel its loss).
      for (let attempt = 1; ; attempt++) {
        await desktop.x(['xdotool', 'windowfocus', other.id]);
        try {
          await waitFor('the focus loss to hide the popover', async () => !(await desktop.isMapped(popover)), 2_000);
          break;
        } catch (error) {
          if (attempt === 5) throw error;
        }
        await desktop.x(['xdotool', 'windowfocus', popover]);
      }
      assert.deepEqual(await waitFor('the page to hear of both changes', async () => {
        const seen = await events();
        return seen.length >= 2 && seen;
      }), [['popover-visibility', 'true'], ['popover-visibility', 'false']]);
    } finally {
      other.close();
      await page.close();
    }
  }, { workArea: WORK_AREA }));

for (const [index, item] of [[2, 'settings'], [3, 'diagnostics']]) {
  test(`the menu's ${item} item shows the popover, then the page is sent to ${item}`, { timeout: 90_000 }, () =>
    withDesktop(async (desktop) => {
      const page = await connectPage(await desktop.launch());
      try {
        const events = await recordEvents(page, ['popover-visibility', 'navigate']);
        const popover = await desktop.popoverWindow();
        await pickMenuItem(desktop, index);
        assert.deepEqual(await waitFor('the events', async () => {
          const seen = await events();
          return seen.length >= 2 && seen;
        }), [['popover-visibility', 'true'], ['navigate', JSON.stringify(item)]]);
        await waitFor('the popover to show', () => desktop.isMapped(popover));
        const shown = await desktop.windowGeometry(popover);
        assert.equal(shown.y, PANEL_HEIGHT + MARGIN);
      } finally {
        await page.close();
      }
    }, { workArea: WORK_AREA }));
}

test('the menu\'s Quit item ends the program with status 0', { timeout: 60_000 }, () =>
  withDesktop(async (desktop) => {
    const app = await desktop.launch();
    const page = await connectPage(app);
    try {
      await pickMenuItem(desktop, 4);
      assert.deepEqual(await app.exit(), { code: 0, signal: null });
    } finally {
      await page.close().catch(() => undefined);
    }
  }));
