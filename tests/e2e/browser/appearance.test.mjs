// The appearance section in Chromium on a fake backend: the colour choosers by keyboard, the die
// icons taking the dice colour, and a turned photo chosen as the tray picture, stored upright.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { backend, launchBrowser, loadedState } from './support.mjs';

const SECTION_SHOT = '/tmp/quillmar-web-appearance.png';
const REFUSED_SHOT = '/tmp/quillmar-web-appearance-refused.png';

let harness;

before(async () => {
  harness = await launchBrowser();
});

after(async () => {
  await harness?.close();
});

const APPEARANCE = {
  save_appearance: null,
  set_picker_open: null,
  save_tray_image: null,
  remove_tray_image: null,
};

async function openSettings(page) {
  await page.locator('.favorite-row').first().waitFor();
  await page.getByRole('button', { name: 'Settings', exact: true }).click();
  await page.locator('h1', { hasText: 'Settings' }).waitFor();
}

/** The name of the focused control, and the checked swatch of each chooser. */
function where(page) {
  return page.evaluate(() => ({
    focus: document.activeElement?.getAttribute('aria-label'),
    checked: [...document.querySelectorAll('[role="radiogroup"]')].map(
      (group) => group.querySelector('[aria-checked="true"]')?.getAttribute('aria-label') ?? null,
    ),
  }));
}

async function savedColours(fake) {
  return (await fake.calls()).filter((call) => call.name === 'save_appearance').map((call) => call.args.diceColor);
}

/** The colours of the quick d20 icon's tones. */
function d20Tones(page) {
  return page.evaluate(() =>
    [...document.querySelectorAll('[aria-label="Roll d20"] stop')].map((stop) => stop.getAttribute('stop-color')),
  );
}

test('a colour chooser is one tab stop whose arrows, Home and End choose as they move, wrapping', async () => {
  const { page, fake } = await harness.open(backend(APPEARANCE), {
    width: 414,
    height: 700,
  });
  await openSettings(page);
  await page.getByRole('radio', { name: 'Copper' }).focus();
  const steps = [
    ['ArrowRight', 'Bone'],
    ['ArrowDown', 'Onyx'],
    ['ArrowLeft', 'Bone'],
    ['ArrowUp', 'Copper'],
    ['ArrowLeft', 'Gold'], // before the first: the last
    ['ArrowRight', 'Copper'], // after the last: the first
    ['End', 'Gold'],
    ['Home', 'Copper'],
  ];
  for (const [key, name] of steps) {
    await page.keyboard.press(key);
    assert.deepEqual(await where(page), { focus: name, checked: [name, 'Dark felt'] }, `after ${key}`);
  }
  // Other keys change nothing.
  await page.keyboard.press('a');
  await page.keyboard.press('PageDown');
  assert.deepEqual(await where(page), {
    focus: 'Copper',
    checked: ['Copper', 'Dark felt'],
  });
  assert.deepEqual(await savedColours(fake), ['bone', 'onyx', 'bone', 'copper', 'gold', 'copper', 'gold', 'copper']);

  // One stop per group: Tab leaves the swatches for "+", then reaches the tray's chosen felt.
  await page.keyboard.press('Tab');
  assert.equal((await where(page)).focus, 'Custom dice color…');
  await page.keyboard.press('Tab');
  assert.equal((await where(page)).focus, 'Dark felt');
  await page.keyboard.press('Shift+Tab');
  await page.keyboard.press('Shift+Tab');
  assert.equal((await where(page)).focus, 'Copper');

  await page.evaluate(() => document.querySelector('.appearance-section').scrollIntoView());
  await page.locator('.appearance-section').screenshot({ path: SECTION_SHOT });
  assert.deepEqual(fake.problems, []);
});

test('the die icons take the dice colour chosen', async () => {
  const { page, fake } = await harness.open(backend(APPEARANCE), {
    width: 414,
    height: 700,
  });
  await page.locator('.favorite-row').first().waitFor();
  const copper = await d20Tones(page);
  await openSettings(page);
  await page.getByRole('radio', { name: 'Sapphire' }).click();
  await page.getByRole('button', { name: 'Back' }).click();
  await page.locator('.favorite-row').first().waitFor();
  const chosen = await d20Tones(page);

  const started = await harness.open(
    backend({
      ...APPEARANCE,
      load_state: loadedState({
        appearance: {
          diceColor: 'sapphire',
          trayColor: 'dark-felt',
          trayImage: false,
        },
      }),
    }),
  );
  await started.page.locator('.favorite-row').first().waitFor();
  assert.notDeepEqual(chosen, copper);
  assert.deepEqual(chosen, await d20Tones(started.page));
  assert.deepEqual([...fake.problems, ...started.fake.problems], []);
});

/** A 3000 × 2000 JPEG, red on its left half and blue on its right, that records orientation 6. */
async function turnedPhoto(page) {
  const plain = await page.evaluate(async () => {
    const canvas = document.createElement('canvas');
    canvas.width = 3000;
    canvas.height = 2000;
    const context = canvas.getContext('2d');
    context.fillStyle = '#e01010';
    context.fillRect(0, 0, 1500, 2000);
    context.fillStyle = '#1010e0';
    context.fillRect(1500, 0, 1500, 2000);
    const blob = await new Promise((resolve) => canvas.toBlob(resolve, 'image/jpeg', 0.9));
    return [...new Uint8Array(await blob.arrayBuffer())];
  });
  const u16 = (n) => [n >> 8, n & 0xff];
  const exif = [
    ...Buffer.from('Exif\0\0MM'),
    ...u16(42),
    0,
    0,
    0,
    8,
    ...u16(1),
    ...u16(274),
    ...u16(3),
    0,
    0,
    0,
    1,
    ...u16(6),
    0,
    0,
    0,
    0,
    0,
    0,
  ];
  return Buffer.from([0xff, 0xd8, 0xff, 0xe1, ...u16(exif.length + 2), ...exif, ...plain.slice(2)]);
}

test('a photo turned by its camera is stored upright at 1024 pixels high, and announced', async () => {
  const { page, fake } = await harness.open(backend(APPEARANCE), {
    width: 414,
    height: 700,
  });
  await openSettings(page);
  const photo = await turnedPhoto(page);
  const [chooser] = await Promise.all([
    page.waitForEvent('filechooser'),
    page.getByRole('button', { name: 'Choose image' }).click(),
  ]);
  await chooser.setFiles({
    name: 'photo.jpg',
    mimeType: 'image/jpeg',
    buffer: photo,
  });
  await page.getByRole('button', { name: 'Remove image' }).waitFor();

  const stored = await page.evaluate(async () => {
    const call = window.__quillmarFake.calls.find((c) => c.name === 'save_tray_image');
    const bitmap = await createImageBitmap(new Blob([call.bytes], { type: 'image/jpeg' }));
    const canvas = document.createElement('canvas');
    canvas.width = bitmap.width;
    canvas.height = bitmap.height;
    const context = canvas.getContext('2d');
    context.drawImage(bitmap, 0, 0);
    const pixel = (x, y) => [...context.getImageData(x, y, 1, 1).data.slice(0, 3)];
    return {
      start: [...call.bytes.slice(0, 3)],
      size: [bitmap.width, bitmap.height],
      top: pixel(340, 100),
      bottom: pixel(340, 920),
    };
  });
  assert.deepEqual(stored.start, [0xff, 0xd8, 0xff]);
  assert.deepEqual(stored.size, [683, 1024]);
  // Turned a quarter clockwise: the red left half is now on top.
  assert.ok(stored.top[0] > 180 && stored.top[2] < 80, `top ${stored.top}`);
  assert.ok(stored.bottom[2] > 180 && stored.bottom[0] < 80, `bottom ${stored.bottom}`);

  const pickerReports = (await fake.calls()).filter((c) => c.name === 'set_picker_open').map((c) => c.args);
  assert.deepEqual(pickerReports, [{ open: true, kind: 'file' }, { open: false }]);
  assert.equal(await page.locator('[aria-live="polite"]').textContent(), 'Image chosen.');
  const root = await page.evaluate(() => document.documentElement.style.getPropertyValue('--tray-image'));
  assert.match(root, /^url\("data:image\/jpeg;base64,\/9j\//);
  assert.deepEqual(fake.problems, []);
});

test('a drawing is refused with its own message and the picture stays as it was', async () => {
  const { page, fake } = await harness.open(backend(APPEARANCE), {
    width: 414,
    height: 700,
  });
  await openSettings(page);
  for (const [name, content, message] of [
    [
      'drawing.png',
      '<svg xmlns="http://www.w3.org/2000/svg"/>',
      "SVG drawings can't be used. Choose a photo or a PNG.",
    ],
    ['notes.txt', 'hello', 'That file is not an image.'],
  ]) {
    const [chooser] = await Promise.all([
      page.waitForEvent('filechooser'),
      page.getByRole('button', { name: 'Choose image' }).click(),
    ]);
    await chooser.setFiles({
      name,
      mimeType: name.endsWith('.png') ? 'image/png' : 'text/plain',
      buffer: Buffer.from(content),
    });
    await page.locator('.image-message', { hasText: message }).waitFor();
  }
  assert.equal((await fake.invoked()).includes('save_tray_image'), false);
  assert.equal(await page.getByRole('button', { name: 'Remove image' }).count(), 0);
  await page.locator('.appearance-section').screenshot({ path: REFUSED_SHOT });
  assert.deepEqual(fake.problems, []);
});
