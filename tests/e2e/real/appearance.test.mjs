// Appearance inside the real program: a preset dice colour recolours the home page's die icons,
// the web view's own colour dialog commits a colour of the user's, and a photo that its camera
// turned (Exif orientation 6), chosen through the web view's file dialog, is stored upright and
// comes back so after a restart. The popover stays up while either dialog has the focus.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { execFile } from 'node:child_process';
import { readFile, writeFile } from 'node:fs/promises';
import { join } from 'node:path';
import { promisify } from 'node:util';

import { IDENTIFIER } from './lib/build_settings.mjs';
import { PANEL_HEIGHT, waitFor, withDesktop } from './lib/desktop.mjs';
import { connectPage } from './lib/page.mjs';

const run = promisify(execFile);

const COPPER_SHOT = '/tmp/quillmar-real-appearance-copper.png';
const SAPPHIRE_SHOT = '/tmp/quillmar-real-appearance-sapphire.png';
const DIALOG_SHOT = '/tmp/quillmar-real-appearance-colour-dialog.png';
const SETTINGS_SHOT = '/tmp/quillmar-real-appearance-settings.png';
const PICTURE_SHOT = '/tmp/quillmar-real-appearance-tray-picture.png';

/**
 * A photo as a camera held sideways stores it: 3000 × 2000, the red band along its left edge and
 * the arrow pointing left, with Exif orientation 6 (turn a quarter clockwise to show it). Shown
 * upright it is 2000 × 3000 with the band on top and the arrow pointing up.
 */
async function turnedPhoto(file) {
  const stored = `${file}.stored.jpg`;
  await run('convert', ['-size', '2000x3000', 'xc:#f2f2f2', '-fill', '#d01818', '-draw', 'rectangle 0,0 1999,699',
    '-fill', '#1830c0', '-draw', 'polygon 1000,900 1600,1700 1250,1700 1250,2700 750,2700 750,1700 400,1700',
    '-rotate', '-90', '-strip', stored]);
  const jpeg = await readFile(stored);
  const u16 = (n) => [n >> 8, n & 0xff];
  const exif = [...Buffer.from('Exif\0\0MM'), ...u16(42), 0, 0, 0, 8, ...u16(1),
    ...u16(274), ...u16(3), 0, 0, 0, 1, ...u16(6), 0, 0, 0, 0, 0, 0];
  await writeFile(file, Buffer.from([0xff, 0xd8, 0xff, 0xe1, ...u16(exif.length + 2), ...exif, ...jpeg.subarray(2)]));
}

/** The colour of the pixel at x, y of a picture file, as "r,g,b". */
async function pixel(file, x, y) {
  const { stdout } = await run('convert', [file, '-format', `%[fx:int(255*p{${x},${y}}.r)],%[fx:int(255*p{${x},${y}}.g)],%[fx:int(255*p{${x},${y}}.b)]`, 'info:']);
  return stdout.trim().split(',').map(Number);
}

const reddish = ([r, g, b]) => r > 170 && g < 90 && b < 90;
const bluish = ([r, g, b]) => b > 150 && r < 90 && g < 110;

async function savedSettings(dir) {
  return JSON.parse(await readFile(join(dir, 'settings.json'), 'utf8'));
}

/** The colours of the quick d20 icon's tones. */
function d20Tones(page) {
  return page.evaluate(`[...document.querySelectorAll('[aria-label="Roll d20"] stop')].map((s) => s.getAttribute('stop-color')).join(' ')`);
}

function checked(page) {
  return page.evaluate(`[...document.querySelectorAll('[role="radio"][aria-checked="true"]')].map((r) => r.getAttribute('aria-label')).join(',')`);
}

/** Clicks a control as the user would: with a user gesture, which opening a dialog needs. */
function click(page, selector) {
  return page.evaluate(`document.querySelector(${JSON.stringify(selector)}).click()`, { userGesture: true });
}

function buttonByText(text) {
  return `[...document.querySelectorAll('button')].find((b) => b.textContent.trim() === ${JSON.stringify(text)})`;
}

/** The X window titled exactly `title`, once it exists. */
async function dialogWindow(desktop, title) {
  return waitFor(`the "${title}" dialog`, async () => {
    const found = await desktop.x(['xdotool', 'search', '--name', `^${title}$`]);
    return found && found.trim().split('\n')[0];
  });
}

test('colours and a turned photo chosen through the web view\'s own dialogs', { timeout: 150_000 }, () =>
  withDesktop(async (desktop) => {
    const dataDir = join(desktop.home, '.local', 'share', IDENTIFIER);
    const photo = join(desktop.root, 'sideways photo.jpg');
    await turnedPhoto(photo);

    const page = await connectPage(await desktop.launch());
    const popover = await desktop.popoverWindow();
    const icon = await desktop.trayIconCentre();
    const show = async () => {
      if (await desktop.isMapped(popover)) return;
      await desktop.x(['xdotool', 'mousemove', String(icon.x), String(icon.y), 'click', '1']);
      await waitFor('the popover to show', () => desktop.isMapped(popover));
    };
    try {
      await show();
      await waitFor('the home page', () => page.evaluate(`document.querySelectorAll('.favorite-row').length > 0`));
      const copper = await d20Tones(page);
      await waitFor('the popover to be drawn', async () => (await desktop.brightness(popover)) > 0.05);
      await desktop.shootSettled(popover, COPPER_SHOT);

      // A preset: saved, and the die icons on the home page take it.
      await page.press('Settings');
      await waitFor('the appearance section', () => page.evaluate(`!!document.querySelector('.appearance-section')`));
      await click(page, '[aria-label="Sapphire"]');
      await waitFor('the dice colour saved', async () => (await savedSettings(dataDir)).diceColor === 'sapphire');
      await page.press('Back');
      await waitFor('the home page again', () => page.evaluate(`document.querySelectorAll('.favorite-row').length > 0`));
      const sapphire = await d20Tones(page);
      assert.notEqual(sapphire, copper);
      await desktop.shootSettled(popover, SAPPHIRE_SHOT);

      // The colour dialog is the web view's own; the popover stays while it has the focus.
      await page.press('Settings');
      await waitFor('the appearance section', () => page.evaluate(`!!document.querySelector('.appearance-section')`));
      await click(page, '[aria-label="Custom dice color…"]');
      const colourDialog = await dialogWindow(desktop, 'Select Color');
      await desktop.x(['xdotool', 'windowfocus', '--sync', colourDialog]);
      await desktop.screenshot(DIALOG_SHOT);
      assert.equal(await desktop.isMapped(popover), true, 'the popover hid behind the colour dialog');
      // Alt+H is the dialog's HTML field; Return commits.
      await desktop.x(['xdotool', 'key', 'alt+h', 'ctrl+a']);
      await desktop.x(['xdotool', 'type', '#2a9d5c']);
      await desktop.x(['xdotool', 'key', 'Return']);
      await waitFor('the committed colour saved', async () => (await savedSettings(dataDir)).diceColor === '#2a9d5c');
      assert.equal(await checked(page), 'Custom,Dark felt');

      // The picture, through the file dialog. Without a window manager the focus does not come
      // back to the popover after a dialog, so it may have hidden since: show it again.
      await show();
      await page.evaluate(`${buttonByText('Choose image')}.click()`, { userGesture: true });
      const fileDialog = await dialogWindow(desktop, 'Open');
      await desktop.x(['xdotool', 'windowfocus', '--sync', fileDialog]);
      assert.equal(await desktop.isMapped(popover), true, 'the popover hid behind the file dialog');
      await desktop.x(['xdotool', 'type', '--delay', '15', photo]);
      await desktop.x(['xdotool', 'key', 'Return']);
      await waitFor('the picture stored', () => page.evaluate(`!!${buttonByText('Remove image')}`), 30_000);
      assert.equal(await page.evaluate(`document.querySelector('.image-message').textContent`), '');
      assert.equal(await page.evaluate(`document.querySelector('.popover > [aria-live="polite"]').textContent`), 'Image chosen.');

      const stored = join(dataDir, 'tray-image.jpg');
      const { stdout: kind } = await run('identify', ['-format', '%m %w %h', stored]);
      assert.equal(kind, 'JPEG 683 1024');
      assert.ok(reddish(await pixel(stored, 341, 60)), 'the red band is not on top');
      assert.ok(bluish(await pixel(stored, 341, 420)), 'the arrow is not upright');
      assert.ok(!bluish(await pixel(stored, 160, 420)), 'the arrow is not upright');
      await show();
      await page.evaluate(`document.querySelector('.appearance-section').scrollIntoView()`);
      await desktop.shootSettled(popover, SETTINGS_SHOT);
    } finally {
      await page.close();
    }

    // After a restart the start loads the stored picture for the tray. No tray is on screen
    // without thrown dice, so a box drawn from the tray's picture shows it.
    for (const launch of desktop.launches) await launch.stop();
    const again = await connectPage(await desktop.launch());
    try {
      await waitFor('the picture loaded for the tray', () =>
        again.evaluate(`document.documentElement.style.getPropertyValue('--tray-image').startsWith('url("data:image/jpeg;base64,/9j/')`));
      await again.evaluate(`(() => {
        const box = document.createElement('div');
        box.style.cssText = 'position:fixed;inset:0;z-index:9;background:#000 var(--tray-image) center / contain no-repeat';
        document.body.append(box);
      })()`);
      const shown = await desktop.popoverWindow();
      await desktop.x(['xdotool', 'mousemove', String(icon.x), String(icon.y), 'click', '1']);
      await waitFor('the popover to show', () => desktop.isMapped(shown));
      await waitFor('the picture to be drawn', async () => (await desktop.brightness(shown)) > 0.2);
      await desktop.shootSettled(shown, PICTURE_SHOT);
      const { stdout: size } = await run('identify', ['-format', '%w %h', PICTURE_SHOT]);
      const [width, height] = size.split(' ').map(Number);
      // Contained in the window: the picture's height is the window's, centred across it.
      const pictureWidth = Math.round((height * 683) / 1024);
      const left = Math.round((width - pictureWidth) / 2);
      assert.ok(reddish(await pixel(PICTURE_SHOT, Math.round(width / 2), Math.round(height * 0.03))), 'no red band on top');
      assert.ok(bluish(await pixel(PICTURE_SHOT, Math.round(width / 2), Math.round(height * 0.45))), 'no upright arrow');
      assert.ok(!reddish(await pixel(PICTURE_SHOT, left + 5, Math.round(height * 0.6))), 'the band runs down the side');
    } finally {
      await again.close();
    }
  }, { workArea: `0, ${PANEL_HEIGHT}, 1280, ${800 - PANEL_HEIGHT}` }));
