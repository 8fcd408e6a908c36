// The sharing panel in Chromium on the fake sharing backend: a link pasted, refused, saved, tested
// and removed, and the name shown in chat committed by Enter and by leaving the field.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { backend, launchBrowser, SHARING } from './support.mjs';

const SAVED_SHOT = '/tmp/quillmar-web-share-saved.png';
const ERROR_SHOT = '/tmp/quillmar-web-share-error.png';
const LINK = 'https://discord.com/api/webhooks/1187654321098765432/Zq3-token_Value';

let harness;

before(async () => {
  harness = await launchBrowser();
});

after(async () => {
  await harness?.close();
});

/** Makes the viewport as tall as the page asked, so a screenshot shows the whole popover. */
async function followSizeRequest(page, fake) {
  await page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve))));
  const requests = (await fake.calls()).filter((call) => call.name === 'set_popover_size');
  const { width, height } = requests.at(-1).args;
  await page.setViewportSize({ width, height: Math.ceil(height) });
}

/** The message line's text and whether it is styled as an error. */
function messageLine(page) {
  return page.evaluate(() => {
    const line = document.querySelector('.share-panel .message');
    return {
      text: line.textContent.trim(),
      error: line.classList.contains('error'),
    };
  });
}

async function sharingCalls(fake) {
  const names = new Set(Object.keys(SHARING));
  return (await fake.calls()).filter((call) => names.has(call.name)).map(({ name, args }) => [name, args]);
}

async function openSettings(page) {
  await page.locator('.favorite-row').first().waitFor();
  await page.getByRole('button', { name: 'Settings', exact: true }).click();
  await page.locator('h1', { hasText: 'Settings' }).waitFor();
}

test('a pasted link is refused, then saved, tested and removed; the link is never shown', async () => {
  const { page, fake } = await harness.open(backend(SHARING), {
    width: 414,
    height: 640,
  });
  await openSettings(page);
  const field = page.getByLabel('Webhook link', { exact: true });
  assert.equal(await field.getAttribute('type'), 'password');
  assert.equal(await field.getAttribute('placeholder'), 'https://discord.com/api/webhooks/…');
  assert.equal(await page.getByRole('button', { name: 'Send a test to Discord' }).count(), 0);

  // A link with a query is refused: the text stays for the user to fix.
  await field.focus();
  await page.keyboard.insertText(`${LINK}?wait=true`);
  await page.keyboard.press('Enter');
  await page.getByText('Use a Discord webhook link: https://discord.com/api/webhooks/…').waitFor();
  assert.deepEqual(await messageLine(page), {
    text: 'Use a Discord webhook link: https://discord.com/api/webhooks/…',
    error: true,
  });
  assert.equal(await field.inputValue(), `${LINK}?wait=true`);
  await followSizeRequest(page, fake);
  await page.screenshot({ path: ERROR_SHOT, omitBackground: true });

  await field.fill(` ${LINK} `);
  await page.getByRole('button', { name: 'Save the webhook link' }).click();
  await page.getByText('Webhook saved. Turn on Share beside Last roll to post your rolls.').waitFor();
  assert.equal(await field.inputValue(), '');
  assert.equal(await field.getAttribute('placeholder'), 'Saved. Paste a new link to replace it.');
  assert.equal((await messageLine(page)).error, false);
  assert.ok(!(await page.locator('body').innerText()).includes('webhooks/1187'), 'the link is not on screen');
  await followSizeRequest(page, fake);
  await page.screenshot({ path: SAVED_SHOT, omitBackground: true });

  await page.getByRole('button', { name: 'Send a test to Discord' }).click();
  await page.getByText('Test sent. Check the channel.').waitFor();

  // The saved link offers the Share switch on the result card.
  await page.getByRole('button', { name: 'Back' }).click();
  await page.getByRole('switch', { name: 'Share rolls to Discord' }).waitFor();

  // Back on the page, the message of the last visit is gone; Remove hands the focus to the field.
  await page.getByRole('button', { name: 'Settings', exact: true }).click();
  await page.getByRole('button', { name: 'Remove the Discord webhook' }).waitFor();
  assert.deepEqual(await messageLine(page), { text: '', error: false });
  await page.getByRole('button', { name: 'Remove the Discord webhook' }).click();
  await page.getByText('Webhook removed.').waitFor();
  assert.equal(await page.getByRole('button', { name: 'Send a test to Discord' }).count(), 0);
  assert.equal(
    await page.evaluate(() => document.activeElement?.id === document.querySelector('input[type="password"]').id),
    true,
  );
  assert.equal(await field.getAttribute('placeholder'), 'https://discord.com/api/webhooks/…');

  assert.deepEqual(await sharingCalls(fake), [
    ['discord_status', {}],
    ['discord_status', {}],
    ['save_discord_webhook', { link: `${LINK}?wait=true` }],
    ['save_discord_webhook', { link: ` ${LINK} ` }],
    ['send_discord_test', {}],
    ['discord_status', {}],
    ['remove_discord_webhook', {}],
  ]);
  assert.deepEqual(fake.problems, []);
  await page.close();
});

test('the name shown is saved by Enter and by leaving the field, cleaned, and capped at 32 characters', async () => {
  const { page, fake } = await harness.open(backend(SHARING), {
    width: 414,
    height: 640,
  });
  await openSettings(page);
  const name = page.getByLabel('Name shown');

  await name.fill('  Ada of the Hills ');
  await name.press('Enter');
  await page.waitForFunction(() => document.querySelector('.name-input')?.value === 'Ada of the Hills');

  // Typing stops at 32 characters; Tab commits.
  await name.fill('');
  await name.pressSequentially('Bartholomew the Unusually Long-Winded');
  assert.equal(await name.inputValue(), 'Bartholomew the Unusually Long-W');
  await page.keyboard.press('Tab');
  await page.waitForFunction(
    () => window.__quillmarFake.calls.filter((call) => call.name === 'save_discord_name').length === 2,
  );

  // Pressing Back both commits the field and leaves the page: the draft is saved once.
  await name.fill('Cy');
  await page.getByRole('button', { name: 'Back' }).click();
  await page.locator('h1', { hasText: 'Quillmar' }).waitFor();
  await page.getByRole('button', { name: 'Settings', exact: true }).click();
  await page.waitForFunction(() => document.querySelector('.name-input')?.value === 'Cy');

  const saves = (await sharingCalls(fake)).filter(([command]) => command === 'save_discord_name');
  assert.deepEqual(saves, [
    ['save_discord_name', { name: '  Ada of the Hills ' }],
    ['save_discord_name', { name: 'Bartholomew the Unusually Long-W' }],
    ['save_discord_name', { name: 'Cy' }],
  ]);
  assert.deepEqual(fake.problems, []);
  await page.close();
});
