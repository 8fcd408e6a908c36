// The settings page in Chromium on the fake backend: Tab visits every control once, top to
// bottom, and pictures of the whole page at the popover's compact width.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { backend, launchBrowser, loadedState, SHARING, UPDATES } from './support.mjs';

const SHOT = (part) => `/tmp/quillmar-web-settings-${part}.png`;

let harness;

before(async () => {
  harness = await launchBrowser();
});

after(async () => {
  await harness?.close();
});

// Updates are supported, so that every section of the page is there.
const SETTINGS_BACKEND = {
  ...SHARING,
  ...UPDATES,
  app_info: {
    version: '1.0.1',
    distribution: 'direct',
    updater: 'production',
    updatesSupported: true,
  },
  set_shortcut: 'register',
  save_shortcut: null,
  save_allow_links: null,
  quit_app: null,
};

/** The focused control as assistive technology names it, or "(body)". */
function focusedName(page) {
  return page.evaluate(() => {
    const element = document.activeElement;
    if (!element || element === document.body) return '(body)';
    const labelledby = element.getAttribute('aria-labelledby');
    if (labelledby) return document.getElementById(labelledby).textContent.trim();
    return element.getAttribute('aria-label') ?? element.labels?.[0]?.textContent.trim() ?? element.textContent.trim();
  });
}

async function openSettings(page) {
  await page.locator('.favorite-row').first().waitFor();
  await page.getByRole('button', { name: 'Settings', exact: true }).focus();
  await page.keyboard.press('Enter');
  await page.locator('h1', { hasText: 'Settings' }).waitFor();
  await page.locator('.settings-footer', { hasText: 'Quillmar 1.0.1' }).waitFor();
}

/** Makes the viewport as tall as the page asked, as the backend sizes the popover. */
async function followSizeRequest(page, fake) {
  await page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve))));
  const requests = (await fake.calls()).filter((call) => call.name === 'set_popover_size');
  const { width, height } = requests.at(-1).args;
  await page.setViewportSize({ width, height: Math.ceil(height) });
}

const TAB_ORDER = [
  'Back',
  'Close Quillmar',
  'Change shortcut',
  'Dice sounds',
  'Play the sound for a natural 20',
  'Choose sound for a natural 20',
  'Sound for a natural 20',
  'Play the sound for a natural 1',
  'Choose sound for a natural 1',
  'Sound for a natural 1',
  'Manage favorites',
  // Each colour chooser is one stop, the current swatch, then its custom colour button.
  'Copper',
  'Custom dice color…',
  'Dark felt',
  'Custom tray color…',
  'Choose image',
  'Check for updates',
  'Allow links and commands to roll',
  'Webhook link',
  'Save the webhook link',
  'Name shown',
  'Download page, opens in your browser',
  'Help & Guides, opens in your browser',
  'Quit Quillmar',
  'Third-party licenses',
];

test('Tab goes through the settings page top to bottom, and Shift+Tab back up', async () => {
  const { page, fake } = await harness.open(backend(SETTINGS_BACKEND));
  await openSettings(page);
  const forward = [await focusedName(page)];
  for (let step = 1; step < TAB_ORDER.length; step++) {
    await page.keyboard.press('Tab');
    forward.push(await focusedName(page));
  }
  assert.deepEqual(forward, TAB_ORDER);
  const backward = [await focusedName(page)];
  for (let step = 1; step < TAB_ORDER.length; step++) {
    await page.keyboard.press('Shift+Tab');
    backward.push(await focusedName(page));
  }
  assert.deepEqual(backward, [...TAB_ORDER].reverse());
  assert.deepEqual(fake.problems, []);
  await page.close();
});

test('the licences button takes the focus again when coming back from the licences page', async () => {
  const { page, fake } = await harness.open(backend(SETTINGS_BACKEND));
  await openSettings(page);
  await page.getByRole('button', { name: 'Third-party licenses' }).click();
  await page.locator('h1', { hasText: 'Third-party licenses' }).waitFor();
  await page.getByRole('button', { name: 'Back' }).click();
  await page.locator('h1', { hasText: 'Settings' }).waitFor();
  assert.equal(await focusedName(page), 'Third-party licenses');
  assert.deepEqual(fake.problems, []);
  await page.close();
});

test('pictures of the whole settings page at 414 pixels, scrolled through', async () => {
  const { page, fake } = await harness.open(
    backend({
      ...SETTINGS_BACKEND,
      // A custom sound for a natural 1, so that its row shows "Use default".
      load_state: loadedState({
        sounds: {
          dice: true,
          naturalTwenty: true,
          naturalOne: false,
          customNaturalTwenty: false,
          customNaturalOne: true,
        },
      }),
      load_sound: [],
    }),
    {
      width: 414,
      height: 800,
    },
  );
  await openSettings(page);
  await followSizeRequest(page, fake);
  const panel = page.locator('main.panel');
  const { scrollHeight, clientHeight } = await panel.evaluate((el) => ({
    scrollHeight: el.scrollHeight,
    clientHeight: el.clientHeight,
  }));
  let part = 0;
  for (let top = 0; ; top += clientHeight - 40) {
    await panel.evaluate((el, y) => (el.scrollTop = y), top);
    await page.screenshot({ path: SHOT(++part), omitBackground: true });
    if (top + clientHeight >= scrollHeight) break;
  }
  assert.ok(part >= 1);
  assert.deepEqual(fake.problems, []);
  await page.close();
});

/** The links switch's knob: its resting offset and its transition, as Chromium computes them. */
function knob(page) {
  return page
    .getByRole('switch', { name: 'Allow links and commands to roll' })
    .locator('.knob')
    .evaluate(async (element) => {
      await Promise.all(element.getAnimations().map((animation) => animation.finished));
      const style = getComputedStyle(element);
      return { transform: style.transform, duration: style.transitionDuration };
    });
}

test('a switch moves its knob 12 pixels in 0.12 s, and without motion when reduced motion is asked for', async () => {
  for (const [reducedMotion, duration] of [
    ['no-preference', '0.12s'],
    ['reduce', '0s'],
  ]) {
    const { page, fake } = await harness.open(backend(SETTINGS_BACKEND));
    await page.emulateMedia({ reducedMotion });
    await openSettings(page);
    const toggle = page.getByRole('switch', {
      name: 'Allow links and commands to roll',
    });
    assert.deepEqual(await knob(page), {
      transform: 'matrix(1, 0, 0, 1, 12, 0)',
      duration,
    });
    await toggle.click();
    await page.getByText('Links and commands only open Quillmar.').waitFor();
    assert.equal(await toggle.getAttribute('aria-checked'), 'false');
    assert.deepEqual(await knob(page), { transform: 'none', duration });
    assert.deepEqual(fake.problems, []);
    await page.close();
  }
});

test("a picture of the page's top with a fallback shortcut and the dice sounds off", async () => {
  const { page, fake } = await harness.open(
    backend({
      ...SETTINGS_BACKEND,
      load_state: loadedState({
        shortcut: 'Control+F9',
        sounds: { dice: false, naturalTwenty: true, naturalOne: true },
      }),
    }),
    { width: 414, height: 800 },
  );
  await openSettings(page);
  await page.getByText('Control+F9 could not be registered. Alt+Shift+D is active for now.').waitFor();
  const natural = page.locator('.sound-row [role=switch]');
  assert.deepEqual(await natural.evaluateAll((switches) => switches.map((s) => s.disabled)), [true, true]);
  await followSizeRequest(page, fake);
  await page.screenshot({ path: SHOT('fallback'), omitBackground: true });
  assert.deepEqual(fake.problems, []);
  await page.close();
});
