// Where the focus goes in Chromium when a control takes the page away or takes itself away: always
// to a control, never to the document's body.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { backend, launchBrowser } from './support.mjs';

let harness;

before(async () => {
  harness = await launchBrowser();
});

after(async () => {
  await harness?.close();
});

function nameOfFocus() {
  const element = document.activeElement;
  if (!element || element === document.body) return '(body)';
  return element.getAttribute('aria-label') ?? element.labels?.[0]?.textContent.trim() ?? element.textContent.trim();
}

/** The focused element as a person would name it, or "(body)". */
function focusedName(page) {
  return page.evaluate(nameOfFocus);
}

/** The focus's name once it is `expected`, or what it is after some frames without it. */
async function focusSettled(page, expected) {
  for (let frame = 0; frame < 30 && (await focusedName(page)) !== expected; frame++) {
    await page.evaluate(() => new Promise((resolve) => requestAnimationFrame(resolve)));
  }
  return focusedName(page);
}

// Each control, pressed with Enter, with the page it leads to and where the focus lands.
const STEPS = [
  { press: 'Settings', heading: 'Settings', focus: 'Back' },
  { press: 'Back', heading: 'Quillmar', focus: 'Settings' },
  { press: 'Manage favorites', heading: 'Favorites', focus: 'Back' },
  { press: 'Back', heading: 'Quillmar', focus: 'Manage favorites' },
  // The builder puts the focus on its expression field.
  { press: 'Add favorite', heading: 'New favorite', focus: 'Expression' },
  { press: 'Back', heading: 'Quillmar', focus: 'Add favorite' },
  { press: 'Custom roll', heading: 'Custom roll', focus: 'Expression' },
  { press: 'Back', heading: 'Quillmar', focus: 'Custom roll →' },
  { press: 'Roll Longsword', heading: 'Quillmar', shows: 'Longsword', focus: 'Roll Longsword' },
  { press: 'Roll damage', heading: 'Quillmar', shows: 'Longsword damage', focus: 'Reroll R' },
];

test('Enter on a control that goes away leaves the focus on a control', async () => {
  // Longsword hits with 11 (no critical), then its damage die shows 4.
  const { page, fake } = await harness.open(backend(), { faces: [11, 4] });
  await page.locator('.favorite-row').first().waitFor();
  for (const { press, heading, shows, focus } of STEPS) {
    await page.getByRole('button', { name: press, exact: true }).focus();
    await page.keyboard.press('Enter');
    await page.locator('h1', { hasText: heading }).waitFor();
    if (shows) await page.locator('.result-title', { hasText: new RegExp(`^${shows}$`) }).waitFor();
    assert.equal(await focusSettled(page, focus), focus, `after ${press}`);
  }
  assert.deepEqual(fake.problems, []);
  await page.close();
});

test('after Settings the next Tab goes on from Back, through the header', async () => {
  const { page, fake } = await harness.open(backend());
  await page.locator('.favorite-row').first().waitFor();
  await page.getByRole('button', { name: 'Settings' }).focus();
  await page.keyboard.press('Enter');
  await page.locator('h1', { hasText: 'Settings' }).waitFor();
  const order = [await focusSettled(page, 'Back')];
  await page.keyboard.press('Tab');
  order.push(await focusedName(page));
  await page.keyboard.press('Shift+Tab');
  order.push(await focusedName(page));
  assert.deepEqual(order, ['Back', 'Close Quillmar', 'Back']);
  assert.deepEqual(fake.problems, []);
  await page.close();
});

test('a page opens at its top, however far the page before it was scrolled', async () => {
  // A short screen: the popover gets 300 px, and the panel scrolls.
  const { page, fake } = await harness.open(backend({ set_popover_size: { width: 414, height: 300 } }), {
    height: 300,
  });
  await page.locator('.favorite-row').first().waitFor();
  const scrolled = () => page.evaluate(() => document.querySelector('main.panel').scrollTop);
  await page.evaluate(() => {
    const panel = document.querySelector('main.panel');
    panel.scrollTop = panel.scrollHeight;
  });
  assert.ok((await scrolled()) > 0, 'the home page scrolls in a 300 px popover');
  await page.getByRole('button', { name: 'Settings', exact: true }).click();
  await page.locator('h1', { hasText: 'Settings' }).waitFor();
  assert.equal(await scrolled(), 0);
  assert.deepEqual(fake.problems, []);
  await page.close();
});
