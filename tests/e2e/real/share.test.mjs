// Chat sharing in the real program, inside a session bus of its own with an unlocked keyring: a
// webhook link saved on the settings page goes to the keychain, a roll made with Share on reaches
// a loopback HTTPS server standing in for the chat service as the exact post, the service's 429
// holds the next post back and its 404 turns Share off. The link shows up nowhere but the keychain.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { randomBytes } from 'node:crypto';
import { existsSync } from 'node:fs';
import { readdir, readFile } from 'node:fs/promises';
import { join } from 'node:path';

import { IDENTIFIER, WEBHOOK_HOSTS } from './lib/build_settings.mjs';
import { PANEL_HEIGHT, waitFor, withDesktop } from './lib/desktop.mjs';
import { LoopbackHttpsServer } from './lib/loopback_https_server.mjs';
import { ENTER, ESCAPE, connectPage } from './lib/page.mjs';
import { makeTestAuthority } from './lib/test_authority.mjs';

const SHOT_SETTINGS = '/tmp/quillmar-real-share-settings.png';
const SHOT_CARD = '/tmp/quillmar-real-share-card.png';

const NOTICE_SLOWED = 'Discord asked Quillmar to slow down. Some rolls were not posted.';
const NOTICE_GONE = 'Discord no longer accepts this webhook. Share is off.';
const TEST_TEXT = 'Quillmar is connected. Rolls appear here while Share is on.';

const SWITCH = '[role="switch"][aria-label="Share rolls to Discord"]';
const heading = (page) => page.evaluate(`document.querySelector('h1').textContent`);
const statusLine = (page) => page.evaluate(`document.querySelector('.status-line').textContent`);
const shareSwitch = (page) => page.evaluate(`document.querySelector('${SWITCH}')?.getAttribute('aria-checked') ?? null`);

/** A webhook link of the accepted form whose token is new for every test, so that finding it anywhere means a leak. */
function newLink() {
  const token = `e2e_${randomBytes(18).toString('hex')}`;
  return { token, path: `/api/webhooks/123456789012345678/${token}`, link: `https://${WEBHOOK_HOSTS[0]}/api/webhooks/123456789012345678/${token}` };
}

/** The post the chat service must receive for `content`, byte for byte. */
function postBody(content) {
  return JSON.stringify({ content, allowed_mentions: { parse: [] }, flags: 4 }, null, 2);
}

/**
 * Keeps every message the backend sends the page from now on (replies and events) in
 * window.__heard, while the page's own channel client goes on hearing them.
 */
function listenToReplies(page) {
  return page.evaluate(`(() => {
    const transport = qt.webChannelTransport;
    const original = transport.onmessage;
    window.__heard = [];
    transport.onmessage = (message) => {
      window.__heard.push(typeof message.data === 'string' ? message.data : JSON.stringify(message.data));
      return original.call(transport, message);
    };
  })()`);
}

/** How many replies heard so far name `word` (a share outcome, as a JSON string inside the reply). */
function heardCount(page, word) {
  return page.evaluate(`window.__heard.filter((m) => m.includes('\\\\"${word}\\\\"')).length`);
}

/** The program in a private session reaching `server`, with its page connected and the popover shown. */
async function startSharing(desktop, server) {
  const app = await desktop.launch({ privateSession: true, env: server.env() });
  const page = await connectPage(app);
  await listenToReplies(page);
  await waitFor('the home page', async () => (await heading(page)) === 'Quillmar');
  await desktop.showByTray();
  return { app, page };
}

/** Saves `link` on the settings page as a user does, and goes back to the home page. */
async function saveLink(page, link) {
  await page.press('Settings');
  await waitFor('the settings page', async () => (await heading(page)) === 'Settings');
  await page.evaluate(`document.querySelector('.share-panel').scrollIntoView({ block: 'center' })`);
  await page.type('Webhook link', link);
  await page.press('Save the webhook link');
  await waitFor('the saved link', () => page.evaluate(`(() => {
    const field = [...document.querySelectorAll('label')].find((l) => l.textContent.trim() === 'Webhook link').control;
    return document.querySelector('.share-panel .message').textContent.trim() ===
             'Webhook saved. Turn on Share beside Last roll to post your rolls.' &&
           field.value === '' && field.placeholder === 'Saved. Paste a new link to replace it.';
  })()`));
}

async function goHome(page) {
  await page.press('Back');
  await waitFor('the home page', async () => (await heading(page)) === 'Quillmar');
}

async function turnShareOn(page) {
  assert.equal(await shareSwitch(page), 'false');
  await page.press('Share rolls to Discord');
  await waitFor('Share on', async () => (await shareSwitch(page)) === 'true');
}

/** A quick d20 without the three-dimensional dice, so that it is revealed at once. */
async function turnThreeDOff(page) {
  const pressed = await page.evaluate(`document.querySelector('[aria-label="3D dice"]').getAttribute('aria-pressed')`);
  if (pressed === 'true') await page.press('3D dice');
  await waitFor('3D off', () => page.evaluate(`document.querySelector('[aria-label="3D dice"]').getAttribute('aria-pressed') !== 'true'`));
}

/** Every file under `dir` whose bytes hold `secret`, as paths relative to `dir`. */
async function filesHolding(dir, secret) {
  const found = [];
  for (const entry of await readdir(dir, { recursive: true, withFileTypes: true })) {
    if (!entry.isFile()) continue;
    const path = join(entry.parentPath ?? entry.path, entry.name);
    if ((await readFile(path)).includes(secret)) found.push(path.slice(dir.length + 1));
  }
  return found;
}

/** A world standing in for the chat service: a test authority and the server it vouches for. */
async function withChatService(body) {
  return withDesktop(async (desktop) => {
    const authority = await makeTestAuthority(desktop.root, WEBHOOK_HOSTS);
    const server = await LoopbackHttpsServer.start({ authority, host: WEBHOOK_HOSTS[0] });
    try {
      return await body(desktop, server);
    } finally {
      await server.close();
    }
  }, { workArea: `0, ${PANEL_HEIGHT}, 1280, ${800 - PANEL_HEIGHT}` });
}

test('a link saved on the settings page is kept in the keychain, a test and a shared roll reach the webhook as their exact posts, and the link shows nowhere else',
     { timeout: 150_000 }, (t) =>
  withChatService(async (desktop, server) => {
    const { token, path, link } = newLink();
    const dataDir = join(desktop.home, '.local', 'share', IDENTIFIER);
    let { app, page } = await startSharing(desktop, server);
    const launches = [app];
    let popover;
    try {
      await saveLink(page, link);
      const stored = await app.session.run(['secret-tool', 'lookup', 'service', IDENTIFIER, 'account', 'discord-webhook']);
      assert.equal(stored, link);

      await page.type('Name shown', 'Ranger');
      await page.key(ENTER);
      await waitFor('the name in the settings', async () =>
        JSON.parse(await readFile(join(dataDir, 'settings.json'), 'utf8')).discordName === 'Ranger');

      await page.press('Send a test to Discord');
      const [testPost] = await server.received(1);
      assert.equal(testPost.body, postBody(TEST_TEXT));
      await waitFor('the test message', () =>
        page.evaluate(`document.querySelector('.share-panel .message').textContent.trim() === 'Test sent. Check the channel.'`));
      popover = await desktop.popoverWindow();
      // No caret blinking in the picture, and the panel's message line in view.
      await page.evaluate(`document.activeElement.blur(); document.querySelector('.share-panel').scrollIntoView({ block: 'end' })`);
      await desktop.shootSettled(popover, SHOT_SETTINGS);

      await goHome(page);
      await turnShareOn(page);
      await page.press('Roll d20');
      const [, rollPost] = await server.received(2);
      const total = Number(await page.evaluate(`document.querySelector('output[aria-label="Total"]').textContent`));
      assert.ok(Number.isInteger(total) && total >= 1 && total <= 20, `total ${total}`);
      assert.equal(rollPost.method, 'POST');
      assert.equal(rollPost.path, path);
      assert.equal(rollPost.headers.host, WEBHOOK_HOSTS[0]);
      assert.equal(rollPost.headers['content-type'], 'application/json; charset=utf-8');
      assert.equal(rollPost.headers['user-agent'], 'Quillmar');
      assert.equal(rollPost.body, postBody(`Ranger rolled 1d20: ${total}  [${total}]`));
      await waitFor('the share reply', async () => (await heardCount(page, 'posted')) === 1);
      assert.equal(await statusLine(page), '');
      await desktop.shootSettled(popover, SHOT_CARD);

      const heard = await page.evaluate('window.__heard');
      for (const message of heard) assert.ok(!message.includes(token), `a reply holds the link: ${message}`);
      await page.openRawChannel();
      const diagnostics = await page.call('invoke', 'get_diagnostics', '{}');
      assert.ok(!diagnostics.data.includes(token), 'the diagnostics report holds the link');
      if (diagnostics.kind !== 'json') t.diagnostic(`no diagnostics report to look in: ${diagnostics.data}`);
    } finally {
      await page.close();
    }

    // The link outlives the program, sharing does not: the next start has Share off.
    await app.stop();
    ({ app, page } = await startSharing(desktop, server));
    launches.push(app);
    try {
      await waitFor('the saved link after the restart', async () => (await shareSwitch(page)) === 'false');
      assert.equal(await app.session.run(['secret-tool', 'lookup', 'service', IDENTIFIER, 'account', 'discord-webhook']), link);
      await page.openRawChannel();
      const status = await page.call('invoke', 'discord_status', '{}');
      assert.deepEqual(status, { kind: 'json', data: JSON.stringify({ saved: true, sharing: false, name: 'Ranger' }) });
    } finally {
      await page.close();
    }
    await app.stop();
    for (const launch of launches) {
      assert.ok(!launch.stdout.includes(token), 'standard output holds the link');
      assert.ok(!launch.stderr.includes(token), 'standard error holds the link');
    }
    assert.ok(existsSync(join(dataDir, 'settings.json')));
    assert.deepEqual(await filesHolding(dataDir, token), []);
    // Nor anywhere else under this home but the keyring, which keeps it encrypted.
    assert.deepEqual(await filesHolding(desktop.home, token), []);
  }));

test('a 429 with retry-after 1 holds the next post back for a second', { timeout: 120_000 }, () =>
  withChatService(async (desktop, server) => {
    const { link } = newLink();
    const { page } = await startSharing(desktop, server);
    try {
      await saveLink(page, link);
      await goHome(page);
      await turnThreeDOff(page);
      await turnShareOn(page);
      server.answer({ status: 429, headers: { 'retry-after': '1' } });
      await page.press('Roll d20');
      const [first] = await server.received(1);
      await waitFor('the slow-down notice', async () => (await statusLine(page)) === NOTICE_SLOWED);
      assert.equal(await shareSwitch(page), 'true');

      // Roll on, one roll per answer, until a post gets through: the rolls of the back-off are not posted.
      let slowed = await heardCount(page, 'slowed_down');
      let rolls = 0;
      while (server.requests.length < 2) {
        const answered = slowed + (await heardCount(page, 'posted'));
        await page.press('Roll d20');
        rolls += 1;
        await waitFor('the roll\'s share reply', async () =>
          (await heardCount(page, 'slowed_down')) + (await heardCount(page, 'posted')) > answered);
        slowed = await heardCount(page, 'slowed_down');
        assert.ok(rolls < 100, 'no post got through after the back-off');
        await new Promise((resolve) => setTimeout(resolve, 50));
      }
      const [, second] = await server.received(2);
      assert.ok(slowed >= 2, `rolls held back during the back-off: ${slowed - 1}`);
      // A lower bound only: the back-off began when the answer arrived, after the first post did.
      assert.ok(second.at - first.at >= 950, `the second post came ${Math.round(second.at - first.at)} ms after the first`);
      await waitFor('the notice cleared by the post', async () => (await statusLine(page)) === '');
    } finally {
      await page.close();
    }
  }));

test('a 404 for a shared roll turns Share off on the card and says so', { timeout: 120_000 }, () =>
  withChatService(async (desktop, server) => {
    const { link } = newLink();
    const { page } = await startSharing(desktop, server);
    try {
      await saveLink(page, link);
      await goHome(page);
      await turnShareOn(page);
      server.answer({ status: 404 });
      await page.press('Roll d20');
      await server.received(1);
      await waitFor('Share off', async () => (await shareSwitch(page)) === 'false');
      await waitFor('the notice', async () => (await statusLine(page)) === NOTICE_GONE);
      // The link stays saved: Share can be switched on again, and the backend agrees it is off.
      await page.openRawChannel();
      const status = await page.call('invoke', 'discord_status', '{}');
      assert.deepEqual(JSON.parse(status.data), { saved: true, sharing: false, name: '' });
    } finally {
      await page.close();
    }
  }));
