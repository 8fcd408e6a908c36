// The update panel in Chromium on the fake update installer: a user check that finds a version,
// the install and the restart; and the way back from a failed install to a failed restart.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { backend, launchBrowser, UPDATES } from './support.mjs';

const AVAILABLE_SHOT = '/tmp/quillmar-web-updates-available.png';
const INSTALL_FAILED_SHOT = '/tmp/quillmar-web-updates-install-failed.png';
const RESTART_SHOT = '/tmp/quillmar-web-updates-restart-needed.png';

let harness;

before(async () => {
  harness = await launchBrowser();
});

after(async () => {
  await harness?.close();
});

function supported(overrides = {}) {
  return backend({
    ...UPDATES,
    app_info: { version: '1.0.1', distribution: 'direct', updater: 'production', updatesSupported: true },
    ...overrides,
  });
}

async function openSettings(page) {
  await page.locator('.favorite-row').first().waitFor();
  await page.getByRole('button', { name: 'Settings', exact: true }).click();
  await page.locator('h1', { hasText: 'Settings' }).waitFor();
}

/** The panel's line as read, whether its status is error-styled, the button's mark, and the live region. */
function panel(page) {
  return page.evaluate(() => {
    const section = document.querySelector('.updates-panel');
    return {
      line: section.querySelector('.update-line').textContent.replace(/\s+/g, ' ').trim(),
      error: section.querySelector('.update-status')?.classList.contains('error') ?? false,
      disabled: section.querySelector('button').getAttribute('aria-disabled'),
      announced: section.querySelector('[aria-live="polite"]').textContent.trim(),
    };
  });
}

async function updateCalls(fake) {
  const names = new Set(Object.keys(UPDATES));
  return (await fake.invoked()).filter((name) => names.has(name));
}

test('a user check finds a version, which is installed and restarted into', async () => {
  const { page, fake } = await harness.open(supported(), {
    updates: { due: false, check: { available: '1.0.2' }, install: 'ok' },
  });
  await openSettings(page);
  // The start asked whether a check was due, and it was not.
  assert.deepEqual(await updateCalls(fake), ['update_check_due']);
  assert.deepEqual(await panel(page), { line: 'Check for updates', error: false, disabled: 'false', announced: '' });

  await page.getByRole('button', { name: 'Check for updates' }).click();
  await page.getByRole('button', { name: 'Install and restart' }).waitFor();
  assert.deepEqual(await panel(page), {
    line: '1.0.2 available · Install and restart',
    error: false,
    disabled: 'false',
    announced: '1.0.2 available',
  });
  await page.screenshot({ path: AVAILABLE_SHOT });

  await page.getByRole('button', { name: 'Install and restart' }).click();
  await page.waitForFunction(() => window.__quillmarFake.restarts() === 1);
  assert.deepEqual(await panel(page), {
    line: 'Installing…',
    error: false,
    disabled: 'true',
    announced: 'Installing…',
  });
  assert.deepEqual(await updateCalls(fake), [
    'update_check_due',
    'check_for_update',
    'install_update',
    'restart_for_update',
  ]);
  assert.deepEqual(fake.problems, []);
  await page.close();
});

test('an install that fails can be retried; a restart that fails asks the user to reopen', async () => {
  const { page, fake } = await harness.open(supported(), {
    updates: { due: true, check: { available: '1.0.2' }, install: 'failed' },
  });
  await openSettings(page);
  // The automatic check at start found the version without announcing it.
  await page.getByRole('button', { name: 'Install and restart' }).waitFor();
  assert.equal((await panel(page)).announced, '');

  await page.getByRole('button', { name: 'Install and restart' }).click();
  await page.locator('.update-status.error').waitFor();
  assert.deepEqual(await panel(page), {
    line: "Couldn't install the update. Try again, or download Quillmar again from quillmar.app. Check for updates",
    error: true,
    disabled: 'false',
    announced: "Couldn't install the update. Try again, or download Quillmar again from quillmar.app.",
  });
  await page.screenshot({ path: INSTALL_FAILED_SHOT });

  await fake.scriptUpdates({ install: 'ok', restart: 'failed' });
  await page.getByRole('button', { name: 'Check for updates' }).click();
  await page.getByRole('button', { name: 'Install and restart' }).click();
  await page.locator('.update-status', { hasText: 'Update installed.' }).waitFor();
  assert.deepEqual(await panel(page), {
    line: 'Update installed. Quit and reopen Quillmar to finish. Check for updates',
    error: false,
    disabled: 'true',
    announced: 'Update installed. Quit and reopen Quillmar to finish.',
  });
  // Marked disabled: a press (forced past the browser's own check) asks nothing more.
  await page.getByRole('button', { name: 'Check for updates' }).click({ force: true });
  await page.screenshot({ path: RESTART_SHOT });
  assert.equal(await fake.restarts(), 0);
  assert.deepEqual(await updateCalls(fake), [
    'update_check_due',
    'check_for_update',
    'install_update',
    'check_for_update',
    'install_update',
    'restart_for_update',
  ]);
  assert.deepEqual(fake.problems, []);
  await page.close();
});
