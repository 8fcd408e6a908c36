// One instance per user: later launches are handed to it and end at once.
import { test } from 'node:test';
import assert from 'node:assert/strict';

import { waitFor, withDesktop } from './lib/desktop.mjs';
import { connectPage } from './lib/page.mjs';

test('a second launch is forwarded: it exits 0 and the running instance shows its popover', { timeout: 60_000 }, () =>
  withDesktop(async (desktop) => {
    const first = await desktop.launch();
    const page = await connectPage(first);
    try {
      await page.openRawChannel();
      // Events reach the page once it has said ready, and only those it listens to.
      await page.evaluate('window.__raw.core.ready()');
      const listen = await page.call('shell', 'plugin:event|listen', '{"event":"popover-visibility"}');
      assert.deepEqual(listen, { kind: 'json', data: 'null' });
      const popover = await desktop.popoverWindow();
      assert.equal(await desktop.isMapped(popover), false);

      const second = await desktop.launch({ devtools: false });
      assert.deepEqual(await second.exit(), { code: 0, signal: null });
      assert.equal(second.stdout, '');

      assert.equal(await page.event('popover-visibility'), 'true');
      await waitFor('the popover to be mapped', () => desktop.isMapped(popover));
      // The web view paints the interface into it (the screen behind is black).
      await waitFor('the popover to be drawn', async () => (await desktop.brightness(popover)) > 0.05);
      await desktop.screenshot('/tmp/quillmar-e2e-popover.png');
      assert.ok(first.running);
      assert.equal(await page.evaluate('document.title'), 'Quillmar');
    } finally {
      await page.close();
    }
  }));

test('of two launches at the same moment, one becomes the instance and the other is forwarded', { timeout: 60_000 }, () =>
  withDesktop(async (desktop) => {
    const launches = [await desktop.launch(), await desktop.launch()];
    const ended = await Promise.race(launches.map((launch, index) => launch.exited.then((how) => ({ how, index }))));
    assert.deepEqual(ended.how, { code: 0, signal: null });
    const instance = launches[1 - ended.index];
    const page = await connectPage(instance);
    try {
      assert.equal(await page.evaluate('document.title'), 'Quillmar');
      assert.ok(instance.running);
    } finally {
      await page.close();
    }
  }));

test('an instance killed outright leaves a socket that the next launch takes over', { timeout: 60_000 }, () =>
  withDesktop(async (desktop) => {
    const killed = await desktop.launch();
    (await connectPage(killed)).close();
    killed.child.kill('SIGKILL');
    await killed.exit();

    const next = await desktop.launch();
    const page = await connectPage(next);
    try {
      assert.equal(await page.evaluate('document.title'), 'Quillmar');
      // And it is the instance now: a later launch is handed to it.
      const later = await desktop.launch({ devtools: false });
      assert.deepEqual(await later.exit(), { code: 0, signal: null });
      assert.ok(next.running);
    } finally {
      await page.close();
    }
  }));
