// What the popover looks like at its first show, on a bare X server (as under Xvfb) and with a
// compositing manager (xcompmgr) running.
import { spawn, spawnSync } from 'node:child_process';
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { join } from 'node:path';

import { waitFor, withDesktop } from './lib/desktop.mjs';
import { connectPage } from './lib/page.mjs';

const PANEL_HEIGHT = 24;
const WORK_AREA = `0, ${PANEL_HEIGHT}, 1280, ${800 - PANEL_HEIGHT}`;
const BACKDROP = '#3070a0';
const SHOT = '/tmp/quillmar-e2e-popover-first-show.png';

async function windowGeometry(desktop, id) {
  const info = await desktop.x(['xwininfo', '-id', id]);
  const number = (label) => Number(info.match(new RegExp(`${label}:\\s+(-?\\d+)`))[1]);
  return { x: number('Absolute upper-left X'), y: number('Absolute upper-left Y'),
           width: number('Width'), height: number('Height') };
}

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

for (const { compositor, shaped } of [{ compositor: false, shaped: true }, { compositor: true, shaped: false }]) {
  const where = compositor ? 'with a compositing manager' : 'without a compositing manager';
  test(`shown for the first time ${where}, the popover has its content's height, no scrollbar, and corners showing what lies behind`,
       { timeout: 90_000, skip: compositor && !HAVE_XCOMPMGR && 'xcompmgr is not installed' }, () =>
    withDesktop(async (desktop) => {
      await desktop.x(['xsetroot', '-solid', BACKDROP]);
      const manager = compositor ? spawn('xcompmgr', [], { env: desktop.env(), stdio: 'ignore' }) : null;
      const app = await desktop.launch();
      const page = await connectPage(app);
      try {
        const popover = await desktop.popoverWindow();
        // Hidden since the start, the page has laid out at the window's width and asked for its height.
        const natural = await waitFor('the hidden popover to take the page\'s height', async () => {
          const frame = await page.evaluate(`document.querySelector('.popover').scrollHeight`);
          const { height } = await windowGeometry(desktop, popover);
          return frame > 480 && height === frame && !(await desktop.isMapped(popover)) && height;
        });
        assert.equal(await page.evaluate('document.visibilityState'), 'hidden');

        const second = await desktop.launch({ devtools: false });
        assert.deepEqual(await second.exit(), { code: 0, signal: null });
        await waitFor('the popover to show', () => desktop.isMapped(popover));
        const shown = await windowGeometry(desktop, popover);
        assert.equal(shown.height, natural, 'mapped at the height the page asked for');
        await waitFor('the popover to be drawn', async () => (await desktop.brightness(popover)) > 0.05);
        assert.deepEqual(await page.evaluate(`(() => {
          const panel = document.querySelector('.panel');
          const root = document.scrollingElement;
          return { innerHeight, panelScrolls: panel.scrollHeight > panel.clientHeight,
                   pageScrolls: root.scrollHeight > root.clientHeight,
                   lastRowInView: document.querySelector('.page').lastElementChild.getBoundingClientRect().bottom <= innerHeight };
        })()`), { innerHeight: natural, panelScrolls: false, pageScrolls: false, lastRowInView: true });

        // Without a compositing manager transparent pixels would show black, so the window's own
        // shape cuts the corners; with one, the window is left unshaped and its corners composited.
        const shape = await desktop.x(['xwininfo', '-shape', '-id', popover]);
        assert.equal(!/No window shape defined/.test(shape), shaped, shape);
        if (compositor) return;  // (a picture of the root window then shows only the manager's backdrop)
        const whole = join(desktop.root, 'screen.png');
        await desktop.screenshot(whole);
        await desktop.x(['convert', whole, '-crop', `${shown.width}x${shown.height}+${shown.x}+${shown.y}`, SHOT]);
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
    }, { workArea: WORK_AREA }));
}
