// Performance mode: the report the page sends is printed once and the program ends.
import { test } from 'node:test';
import assert from 'node:assert/strict';

import { withDesktop } from './lib/desktop.mjs';
import { connectPage } from './lib/page.mjs';

test('QUILLMAR_PERF=1: a scripted report prints exactly one PERF line and exits 0', { timeout: 60_000 }, () =>
  withDesktop(async (desktop) => {
    const app = await desktop.launch({ env: { QUILLMAR_PERF: '1' } });
    const page = await connectPage(app);
    try {
      await page.openRawChannel();
      assert.deepEqual(await page.call('invoke', 'perf_mode', '{}'), { kind: 'json', data: 'true' });
      // The program may end before its answer crosses back; what counts is what it printed.
      await page
        .evaluate(`window.__raw.core.invoke('perf', 'perf_report', '{"report":"failed: scripted"}')`)
        .catch((error) => assert.match(error.message, /WebSocket connection closed/));
      assert.deepEqual(await app.exit(), { code: 0, signal: null });
      assert.equal(app.stdout, 'PERF failed: scripted\n');
    } finally {
      await page.close().catch(() => {});
    }
  }));
