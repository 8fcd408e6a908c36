// The real program starts as this user's one instance and shows its embedded interface.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { existsSync, readFileSync } from 'node:fs';
import { chmod, mkdir, readdir, stat } from 'node:fs/promises';
import { dirname, join } from 'node:path';

import { PROGRAM, waitFor, withDesktop } from './lib/desktop.mjs';
import { connectPage } from './lib/page.mjs';

const IDENTIFIER = readFileSync(join(dirname(PROGRAM), 'generated/build_settings.h'), 'utf8')
  .match(/identifier = "([^"]*)"/)[1];

/** Connects once the interface has run its start, which leaves its first-run marker. */
async function startedPage(launch) {
  const page = await connectPage(launch);
  await waitFor('the interface to start', () => page.evaluate(`localStorage.getItem('quillmar.started') === '1'`));
  return page;
}

test('starts as the single instance with its page hidden and loaded from the embedded assets', { timeout: 60_000 }, () =>
  withDesktop(async (desktop) => {
    const app = await desktop.launch();
    const page = await connectPage(app);
    try {
      assert.equal(await page.evaluate('document.title'), 'Quillmar');
      assert.equal(await page.evaluate('location.href'), 'app://main/index.html');
      // The policy is the head's first element, so it covers everything after it.
      const policy = await page.evaluate(`(() => {
        const first = document.head.firstElementChild;
        return first.httpEquiv === 'Content-Security-Policy' ? first.content : null;
      })()`);
      assert.match(policy, /^default-src 'self'; script-src 'self'; /);

      // Hidden until something shows it.
      assert.equal(await desktop.isMapped(await desktop.popoverWindow()), false);

      // The instance listens in the private runtime directory, open to this user alone.
      const sockets = (await readdir(desktop.runtimeDir)).filter((name) => name.endsWith('.instance'));
      assert.equal(sockets.length, 1);
      const socket = await stat(join(desktop.runtimeDir, sockets[0]));
      assert.ok(socket.isSocket());
      assert.equal(socket.mode & 0o077, 0);
      assert.ok(app.running);
    } finally {
      await page.close();
    }
  }));

test('the scheme serves the channel script and answers not found for unknown paths', { timeout: 60_000 }, () =>
  withDesktop(async (desktop) => {
    const page = await connectPage(await desktop.launch());
    try {
      // fetch() is refused on custom schemes by this web engine; the page uses XHR.
      const fetched = await page.evaluate(`Promise.all(['/qwebchannel.js', '/no-such-file.js', '/index.html']
        .map((path) => new Promise((resolve) => {
          const request = new XMLHttpRequest();
          request.open('GET', path);
          request.onload = () => resolve({ path, status: request.status, type: request.getResponseHeader('content-type'),
                                           text: request.responseText.slice(0, 4000) });
          request.onerror = () => resolve({ path, failed: true });
          request.send();
        })))`);
      const [script, missing, index] = fetched;
      assert.match(script.text, /QWebChannel/);
      assert.deepEqual(missing, { path: '/no-such-file.js', failed: true });
      assert.match(index.text, /<head><meta http-equiv="Content-Security-Policy" content="default-src 'self';/);
    } finally {
      await page.close();
    }
  }));

test('a runtime directory that others can enter is refused, and nothing starts', { timeout: 60_000 }, () =>
  withDesktop(async (desktop) => {
    const open = join(desktop.root, 'open-runtime');
    await mkdir(open, { mode: 0o755 });
    await chmod(open, 0o755);
    const app = await desktop.launch({ env: { XDG_RUNTIME_DIR: open }, devtools: false });
    assert.deepEqual(await app.exit(), { code: 101, signal: null });
    assert.match(app.stderr, new RegExp(`the runtime directory ${open} is not private to this user`));
    assert.deepEqual(await readdir(open), []);
  }));

test('the page keeps its storage in the settings\' data directory', { timeout: 60_000 }, () =>
  withDesktop(async (desktop) => {
    const dataHome = join(desktop.root, 'data');
    const app = await desktop.launch({ env: { XDG_DATA_HOME: dataHome } });
    const page = await startedPage(app);
    await page.close();
    const dir = join(dataHome, IDENTIFIER);
    await waitFor('the page\'s local storage on disk', () => existsSync(join(dir, 'webview', 'Local Storage')));
    assert.ok(existsSync(join(dir, 'settings.json')));
    assert.equal(existsSync(join(desktop.home, '.local', 'share', IDENTIFIER)), false);
  }));

test('without a usable home the page runs on storage in memory and writes nothing', { timeout: 60_000 }, () =>
  withDesktop(async (desktop) => {
    // A relative HOME names no directory: the settings have none, so the page has none either.
    const cwd = join(desktop.root, 'cwd');
    await mkdir(cwd);
    const app = await desktop.launch({ cwd, env: { HOME: 'relative-home' } });
    // The interface comes up without its saved state, so it leaves no first-run marker.
    const page = await connectPage(app);
    try {
      await waitFor('the interface to mount', () => page.evaluate(`document.querySelector('#app')?.childElementCount > 0`));
      assert.equal(await page.evaluate(`(localStorage.setItem('e2e', 'kept'), localStorage.getItem('e2e'))`), 'kept');
    } finally {
      await page.close();
    }
    await app.stop();
    assert.deepEqual(await readdir(cwd), []);
  }));
