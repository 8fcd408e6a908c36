// What the popover looks like at its first show: on a bare X server (as under Xvfb), with a
// compositing manager (xcompmgr) running, and at scale 2.
import { spawn, spawnSync } from 'node:child_process';
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { join } from 'node:path';

import { PANEL_HEIGHT, waitFor, withDesktop } from './lib/desktop.mjs';
import { connectPage } from './lib/page.mjs';

const BACKDROP = '#3070a0';

/** The colours of the pixels of picture `file` at `points` ([x, y] pairs), as "#rrggbb". */
async function pixels(desktop, file, points) {
  const colours = [];
  for (const [x, y] of points) {
    const text = await desktop.x(['convert', file, '-crop', `1x1+${x}+${y}`, '-depth', '8', 'txt:-']);
    colours.push(text.match(/#[0-9a-f]{6}/i)[0].toLowerCase());
  }
  return colours;
}

const HAVE_XCOMPMGR = spawnSync('sh', ['-c', 'command -v xcompmgr'], { stdio: 'ignore' }).status === 0;

const CASES = [
  { where: 'without a compositing manager', compositor: false, scale: 1, width: 1280, height: 800 },
  { where: 'with a compositing manager', compositor: true, scale: 1, width: 1280, height: 800 },
  // Half a pixel of overflow is a whole device pixel here: enough for a scrollbar.
  { where: 'at scale 2', compositor: false, scale: 2, width: 2560, height: 1600 },
];

for (const { where, compositor, scale, width, height } of CASES) {
  const shaped = !compositor;
  test(`shown for the first time ${where}, the popover has its content's height, no scrollbar, and corners showing what lies behind`,
       { timeout: 90_000, skip: compositor && !HAVE_XCOMPMGR && 'xcompmgr is not installed' }, () =>
    withDesktop(async (desktop) => {
      await desktop.x(['xsetroot', '-solid', BACKDROP]);
      const manager = compositor ? spawn('xcompmgr', [], { env: desktop.env(), stdio: 'ignore' }) : null;
      const app = await desktop.launch({ env: scale === 1 ? {} : { QT_SCALE_FACTOR: String(scale) } });
      const page = await connectPage(app);
      try {
        const popover = await desktop.popoverWindow();
        // Hidden since the start, the page has laid out at the window's width and asked for its height.
        const natural = await waitFor('the hidden popover to take the page\'s height', async () => {
          const { inner, frame } = await page.evaluate(
            `({ inner: innerHeight, frame: document.querySelector('.popover').getBoundingClientRect().height })`);
          const window = await desktop.windowGeometry(popover);
          return inner > 480 && frame <= inner && window.height === inner * scale &&
                 !(await desktop.isMapped(popover)) && inner;
        });
        assert.equal(await page.evaluate('document.visibilityState'), 'hidden');

        const second = await desktop.launch({ devtools: false });
        assert.deepEqual(await second.exit(), { code: 0, signal: null });
        await waitFor('the popover to show', () => desktop.isMapped(popover));
        const shown = await desktop.windowGeometry(popover);
        assert.equal(shown.height, natural * scale, 'mapped at the height the page asked for');
        await waitFor('the popover to be drawn', async () => (await desktop.brightness(popover)) > 0.05);
        // A scrollbar takes its width from the box it scrolls.
        assert.deepEqual(await page.evaluate(`(() => {
          const panel = document.querySelector('.panel');
          const last = document.querySelector('.page').lastElementChild.getBoundingClientRect();
          return { innerHeight, panelScrollbar: panel.offsetWidth - panel.clientWidth,
                   pageScrollbar: innerWidth - document.documentElement.clientWidth,
                   lastRowInView: last.bottom <= panel.getBoundingClientRect().bottom };
        })()`), { innerHeight: natural, panelScrollbar: 0, pageScrollbar: 0, lastRowInView: true });

        // Without a compositing manager transparent pixels would show black, so the window's own
        // shape cuts the corners; with one, the window is left unshaped and its corners composited.
        const shape = await desktop.x(['xwininfo', '-shape', '-id', popover]);
        assert.equal(!/No window shape defined/.test(shape), shaped, shape);
        if (compositor) return;  // (a picture of the root window then shows only the manager's backdrop)
        const whole = join(desktop.root, 'screen.png');
        await desktop.screenshot(whole);
        await desktop.x(['convert', whole, '-crop', `${shown.width}x${shown.height}+${shown.x}+${shown.y}`,
                         `/tmp/quillmar-e2e-popover-first-show-scale${scale}.png`]);
        const right = shown.x + shown.width - 1;
        const bottom = shown.y + shown.height - 1;
        assert.deepEqual(await pixels(desktop, whole, [[shown.x, shown.y], [right, shown.y], [shown.x, bottom], [right, bottom]]),
                         [BACKDROP, BACKDROP, BACKDROP, BACKDROP], 'the four corner pixels');
        const [middle] = await pixels(desktop, whole, [[shown.x + Math.floor(shown.width / 2), shown.y + Math.floor(shown.height / 2)]]);
        assert.notEqual(middle, BACKDROP, 'the panel itself is drawn');
      } finally {
        await page.close();
        manager?.kill('SIGTERM');
      }
    }, { screen: `${width}x${height}`, workArea: `0, ${PANEL_HEIGHT}, ${width}, ${height - PANEL_HEIGHT}` }));
}
