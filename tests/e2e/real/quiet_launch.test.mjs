// A normal launch prints nothing a user cannot act on, and real errors still reach stderr.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { mkdir, readdir, stat, symlink } from 'node:fs/promises';
import { join } from 'node:path';

import { waitFor, withDesktop } from './lib/desktop.mjs';
import { connectPage } from './lib/page.mjs';

const root = process.geteuid() === 0;

// What the debugging port, which only the tests turn on, adds to stderr.
const DEBUG_PORT_LINES = [/^DevTools listening on ws:\/\/127\.0\.0\.1:\d+\//, /^Remote debugging server started successfully\./];

function launchLines(text) {
  return text.split('\n').filter((line) => line !== '' && !DEBUG_PORT_LINES.some((pattern) => pattern.test(line)));
}

// Without XDG_RUNTIME_DIR, and with a temporary directory of the test's own, so the fallback
// runtime directory is not the one other programs on this machine share.
async function withoutRuntimeDir(desktop) {
  const temporary = join(desktop.root, 'tmp');
  await mkdir(temporary);
  return { temporary, env: { XDG_RUNTIME_DIR: undefined, TMPDIR: temporary } };
}

test('a launch without XDG_RUNTIME_DIR is quiet, and the page\'s errors still show', { timeout: 60_000 }, () =>
  withDesktop(async (desktop) => {
    const { temporary, env } = await withoutRuntimeDir(desktop);
    const app = await desktop.launch({ env });
    const page = await connectPage(app);
    try {
      // The interface has run its start (it leaves its first-run marker) and the policy is in force.
      await waitFor('the interface to start', () => page.evaluate(`localStorage.getItem('quillmar.started') === '1'`));
      await page.evaluate(`console.error('quillmar-e2e: a real error')`);
      // Standard error is one ordered stream: once this line is in, everything before it is too.
      await waitFor('the page\'s error on stderr', () => app.stderr.includes('quillmar-e2e: a real error'));

      const expected = [...(root ? ['Sandboxing disabled by user.'] : []), 'js: quillmar-e2e: a real error'];
      assert.deepEqual(launchLines(app.stderr), expected);
      assert.equal(app.stdout, '');

      // Qt and the instance socket share the private fallback directory.
      const runtime = join(temporary, `quillmar-${process.getuid()}`);
      assert.equal((await stat(runtime)).mode & 0o777, 0o700);
      assert.deepEqual((await readdir(runtime)).filter((name) => name.endsWith('.instance')).length, 1);
      assert.ok(app.running);
    } finally {
      await page.close();
    }
  }));

test('a fallback runtime directory that is not private is refused out loud', { timeout: 60_000 }, () =>
  withDesktop(async (desktop) => {
    const { temporary, env } = await withoutRuntimeDir(desktop);
    const elsewhere = join(desktop.root, 'elsewhere');
    await mkdir(elsewhere, { mode: 0o700 });
    const runtime = join(temporary, `quillmar-${process.getuid()}`);
    await symlink(elsewhere, runtime);
    const app = await desktop.launch({ env, devtools: false });
    assert.deepEqual(await app.exit(), { code: 101, signal: null });
    assert.match(app.stderr, new RegExp(`the runtime directory ${runtime} cannot be opened: `));
    assert.deepEqual(await readdir(elsewhere), []);
  }));
