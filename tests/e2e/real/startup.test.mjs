// The real program starts as this user's one instance and shows its embedded interface.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { chmod, mkdir, readdir, stat } from 'node:fs/promises';
import { join } from 'node:path';

import { withDesktop } from './lib/desktop.mjs';
import { connectPage } from './lib/page.mjs';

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
