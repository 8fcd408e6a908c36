// The built interface in Chromium, on a fake backend: the start, the frame and its look, the
// home page's keyboard paths and the copy flow.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { backend, contextOptions, launchBrowser, loadedState, SEEDED } from './support.mjs';

const BEFORE_SHOT = '/tmp/quillmar-web-home.png';
const AFTER_SHOT = '/tmp/quillmar-web-home-rolled.png';

let harness;

before(async () => {
  harness = await launchBrowser();
});

after(async () => {
  await harness?.close();
});

function eleven() {
  return Array.from({ length: 11 }, (_, i) => ({ id: `f${i + 1}`, name: `Fav ${i + 1}`, expression: `1d6+${i + 1}`, mode: 'normal' }));
}

/** Makes the viewport the size the page last asked for, as the backend does with the window. */
async function followSizeRequest(page, fake) {
  const requests = (await fake.calls()).filter((call) => call.name === 'set_popover_size');
  assert.ok(requests.length > 0, 'the page asked for no size');
  const { width, height } = requests.at(-1).args;
  await page.setViewportSize({ width, height: Math.ceil(height) });
  return { width, height };
}

test('the start asks the backend in order and draws the designed frame', async () => {
  const { page, fake } = await harness.open(backend());
  await page.locator('.favorite-row').first().waitFor();
  await page.waitForFunction(() => window.__quillmarCalls.some((call) => call.name === 'app_info'));

  assert.equal(await page.title(), 'Quillmar');
  assert.deepEqual(await page.locator('h1').allTextContents(), ['Quillmar']);
  assert.deepEqual((await fake.invoked()).slice(0, 6), [
    'load_state',
    'shortcut_status',
    'take_pending_roll',
    'perf_mode',
    'discord_status',
    'app_info',
  ]);
  assert.deepEqual(await fake.listening(), ['favorite-shortcuts-unavailable', 'navigate', 'pending-roll', 'popover-visibility']);

  const { height } = await followSizeRequest(page, fake);
  assert.ok(height > 400 && height <= 800, `asked for ${height}`);
  const look = await page.evaluate(() => {
    const frame = document.querySelector('.popover');
    const box = frame.getBoundingClientRect();
    const panel = document.querySelector('.panel');
    return {
      platform: document.documentElement.dataset.platform,
      width: box.width,
      fills: Math.abs(box.height - innerHeight) <= 1,
      frameBackground: getComputedStyle(frame).backgroundColor,
      frameRadius: getComputedStyle(frame).borderTopLeftRadius,
      pageBackgrounds: [document.documentElement, document.body].map((e) => getComputedStyle(e).backgroundColor),
      text: getComputedStyle(document.body).color,
      panelScrolls: panel.scrollHeight > panel.clientHeight,
      sideways: [...document.querySelectorAll('.popover *')].filter((e) => e.getBoundingClientRect().right > box.right + 0.5).length,
      unlabelled: [...document.querySelectorAll('button')].filter((b) => !(b.getAttribute('aria-label') || b.textContent.trim())).length,
    };
  });
  assert.deepEqual(look, {
    platform: 'linux',
    width: 414,
    fills: true,
    frameBackground: 'rgb(36, 30, 25)',
    frameRadius: '15px',
    pageBackgrounds: ['rgba(0, 0, 0, 0)', 'rgba(0, 0, 0, 0)'],
    text: 'rgb(252, 241, 228)',
    panelScrolls: false,
    sideways: 0,
    unlabelled: 0,
  });
  await page.screenshot({ path: BEFORE_SHOT, omitBackground: true });

  await page.getByRole('button', { name: 'Roll Longsword', exact: true }).click();
  await page.locator('.result-title', { hasText: 'Longsword' }).waitFor();
  await followSizeRequest(page, fake);
  const total = Number(await page.locator('output[aria-label="Total"]').textContent());
  assert.ok(total >= 6 && total <= 25, `total ${total}`);
  assert.match(await page.locator('[aria-live="polite"]').textContent(), /^Longsword: \d+\. \d+\. Modifier plus 5\.$/);
  await page.screenshot({ path: AFTER_SHOT, omitBackground: true });
  assert.deepEqual(fake.problems, []);
  await page.close();
});

test('a keyboard alone reaches every control, with a visible focus ring', async () => {
  const { page, fake } = await harness.open(backend());
  await page.locator('.favorite-row').first().waitFor();
  const focused = () =>
    page.evaluate(() => {
      const element = document.activeElement;
      const style = getComputedStyle(element);
      return { label: element.getAttribute('aria-label') ?? element.textContent.trim(), outline: `${style.outlineStyle} ${style.outlineWidth} ${style.outlineColor}`, offset: style.outlineOffset };
    });
  await page.keyboard.press('Tab');
  assert.deepEqual(await focused(), { label: 'Settings', outline: 'solid 2px rgb(255, 200, 157)', offset: '3px' });
  const order = [];
  for (let i = 0; i < 12; i++) {
    await page.keyboard.press('Tab');
    order.push((await focused()).label);
  }
  assert.deepEqual(order, [
    'Close Quillmar',
    'Roll d4',
    'Roll d6',
    'Roll d8',
    'Roll d10',
    'Roll d12',
    'Roll d20',
    'Roll d100',
    'Add favorite',
    'Manage favorites',
    'Roll Longsword',
    'Roll Longsword with advantage',
  ]);
  // Enter on the focused favourite rolls it.
  await page.keyboard.press('Shift+Tab');
  await page.keyboard.press('Enter');
  await page.locator('.result-title', { hasText: 'Longsword' }).waitFor();
  assert.equal(await page.locator('.result-title').textContent(), 'Longsword');
  assert.deepEqual(fake.problems, []);
  await page.close();
});

test('pager keys, digit keys and the card keys on the home page', async () => {
  const { page, fake } = await harness.open(backend({ load_state: loadedState({ favorites: [...SEEDED.slice(0, 1), ...eleven()] }) }));
  await page.locator('.favorite-row').first().waitFor();
  const pageNumber = page.locator('.page-number');
  assert.equal(await pageNumber.textContent(), 'Page 1 of 3');

  await page.keyboard.press(']');
  await page.keyboard.press('PageDown');
  assert.equal(await pageNumber.textContent(), 'Page 3 of 3');
  assert.equal(await page.locator('[aria-live="polite"]').textContent(), 'Favorites, page 3 of 3');
  await page.keyboard.press(']'); // past the last page: nothing
  assert.equal(await pageNumber.textContent(), 'Page 3 of 3');
  await page.keyboard.press('Control+BracketLeft');
  assert.equal(await pageNumber.textContent(), 'Page 3 of 3');
  await page.keyboard.press('3'); // page 3 holds two favourites
  assert.equal(await page.locator('.result-title').count(), 0);
  await page.keyboard.press('1');
  await page.locator('.result-title', { hasText: 'Fav 10' }).waitFor();
  await page.keyboard.press('PageUp');
  await page.keyboard.press('[');
  assert.equal(await pageNumber.textContent(), 'Page 1 of 3');

  await page.keyboard.press('1');
  await page.locator('.result-title', { hasText: 'Longsword' }).waitFor();
  const critical = (await page.locator('.face').first().textContent()) === '20';
  await page.keyboard.press('d');
  await page.locator('.result-title', { hasText: critical ? 'Longsword critical damage' : 'Longsword damage' }).waitFor();
  assert.equal(await page.locator('.result-formula').textContent(), critical ? '2d8 + 3' : '1d8 + 3');
  // A reroll empties the announcement region and fills it again, even with the same text.
  await page.evaluate(() => {
    const region = document.querySelector('[aria-live="polite"]');
    window.__emptied = 0;
    new MutationObserver(() => (window.__emptied += region.textContent === '' ? 1 : 0)).observe(region, {
      childList: true,
      characterData: true,
      subtree: true,
    });
  });
  await page.keyboard.press('r');
  await page.waitForFunction(() => window.__emptied > 0 && document.querySelector('[aria-live="polite"]').textContent !== '');
  assert.equal(await page.locator('.result-title').textContent(), critical ? 'Longsword critical damage' : 'Longsword damage');
  assert.deepEqual(fake.problems, []);
  await page.close();
});

test('copy for chat says Copied for 1,500 ms after the last copy, and Copy failed when refused', async () => {
  const context = await harness.browser.newContext(contextOptions({ width: 414, height: 720 }));
  const { page, fake } = await harness.open(backend(), { context });
  await page.clock.install();
  await page.reload();
  await page.locator('.favorite-row').first().waitFor();
  await page.keyboard.press('3'); // Fireball, 8d6
  await page.locator('.result-title', { hasText: 'Fireball' }).waitFor();
  // From here on the page's time moves only when the test says so. Locators wait for animation
  // frames, which the paused clock holds, so the page is read and pressed directly.
  await page.clock.pauseAt((await page.evaluate(() => Date.now())) + 1000);
  const copyButton = () => page.evaluate(() => document.querySelector('button[title="Copy for chat (C)"]').textContent.trim());
  const pressCopy = () => page.evaluate(() => document.querySelector('button[title="Copy for chat (C)"]').click());

  await page.keyboard.press('c');
  await page.waitForFunction(() => document.querySelector('button[title="Copy for chat (C)"]').textContent.includes('Copied'));
  const written = (await fake.calls()).filter((call) => call.name === 'plugin:clipboard-manager|write_text');
  assert.equal(written.length, 1);
  assert.match(written[0].args.text, /^Fireball \(8d6\): \d+ {2}\[(\d, ){7}\d\]$/);

  await page.clock.runFor(1000);
  await pressCopy();
  await page.clock.runFor(1499);
  assert.equal(await copyButton(), 'Copied C');
  await page.clock.runFor(1);
  assert.equal(await copyButton(), 'Copy C');

  await fake.reply('plugin:clipboard-manager|write_text', { error: 'clipboard owner gone' });
  await pressCopy();
  await page.waitForFunction(() => document.querySelector('button[title="Copy for chat (C)"]').textContent.includes('Copy failed'));
  await page.clock.runFor(1500);
  assert.equal(await copyButton(), 'Copy C');
  assert.doesNotMatch(await page.locator('body').textContent(), /clipboard owner gone/);
  assert.deepEqual(fake.problems, []);
  await context.close();
});

test('Escape hides the popover; backend events navigate and roll', async () => {
  const { page, fake } = await harness.open(backend());
  await page.locator('.favorite-row').first().waitFor();
  await page.keyboard.press('Escape');
  await page.waitForFunction(() => window.__quillmarCalls.some((call) => call.name === 'hide_popover'));

  await fake.send('navigate', 'diagnostics');
  await page.locator('h1', { hasText: 'Diagnostics' }).waitFor();
  await page.getByRole('button', { name: 'Back' }).click();
  await page.locator('h1', { hasText: 'Quillmar' }).waitFor();

  await fake.reply('take_pending_roll', { kind: 'roll', expression: '2d6+3' });
  await fake.send('pending-roll', null);
  await page.locator('.result-title', { hasText: '2d6 + 3' }).waitFor();

  await fake.reply('take_pending_roll', { kind: 'not_understood' });
  await fake.send('pending-roll', null);
  await page.locator('.status-line', { hasText: 'Quillmar did not understand that link.' }).waitFor();
  await fake.send('popover-visibility', false);
  await page.locator('.status-line:empty').waitFor();
  assert.deepEqual(fake.problems, []);
  await page.close();
});

test('a screen that grants less height caps the frame and the panel scrolls', async () => {
  const { page, fake } = await harness.open(
    backend({ load_state: loadedState({ favorites: eleven().slice(0, 5) }), set_popover_size: { width: 414, height: 420 } }),
    { height: 700 },
  );
  await page.locator('.favorite-row').first().waitFor();
  await page.waitForFunction(() => getComputedStyle(document.querySelector('.popover')).maxHeight === '420px');
  const asked = (await fake.calls()).filter((call) => call.name === 'set_popover_size').at(-1).args;
  assert.ok(asked.height > 420, `asked for ${asked.height}`);
  const scrolls = await page.evaluate(() => {
    const panel = document.querySelector('.panel');
    return { frame: document.querySelector('.popover').getBoundingClientRect().height, scrolls: panel.scrollHeight > panel.clientHeight };
  });
  assert.deepEqual(scrolls, { frame: 420, scrolls: true });
  assert.deepEqual(fake.problems, []);
  await page.close();
});
