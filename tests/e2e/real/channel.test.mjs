// The page's command channel in the real program: commands, the shell's own commands and the
// rules on what the page may open.
import { test } from 'node:test';
import assert from 'node:assert/strict';

import { PARTNER_SITE, VERSION, WEB_SITE } from './lib/build_settings.mjs';
import { waitFor, withDesktop } from './lib/desktop.mjs';
import { connectPage } from './lib/page.mjs';

test('commands and shell commands answer through the real channel', { timeout: 60_000 }, () =>
  withDesktop(async (desktop) => {
    const page = await connectPage(await desktop.launch());
    try {
      await page.openRawChannel();
      const info = await page.call('invoke', 'app_info', '{}');
      assert.equal(info.kind, 'json');
      assert.deepEqual(JSON.parse(info.data), {
        version: VERSION,
        distribution: 'direct-linux',
        updater: 'production',
        updatesSupported: true,
      });

      const cases = [
        [['invoke', 'perf_mode', '{}'], { kind: 'json', data: 'false' }],
        // Arguments that are not a JSON object count as none.
        [['invoke', 'perf_report', 'not json'],
         { kind: 'error', data: 'invalid args `report` for command `perf_report`: command perf_report missing required key report' }],
        [['invoke', 'no_such_command', '{}'], { kind: 'error', data: 'Command no_such_command not found' }],
        [['invokeRaw', 'no_such_command', 'AAEC', '{"slot":"dice"}'], { kind: 'error', data: 'Command no_such_command not found' }],
        [['invokeRaw', 'no_such_command', '***', '{}'], { kind: 'error', data: 'the request body is not base64' }],
        [['shell', 'plugin:app|version', '{}'], { kind: 'json', data: JSON.stringify(VERSION) }],
        [['shell', 'plugin:event|listen', '{"event":"navigate"}'], { kind: 'json', data: 'null' }],
        [['shell', 'plugin:event|unlisten', '{"event":"navigate"}'], { kind: 'json', data: 'null' }],
        [['shell', 'plugin:event|listen', '{}'],
         { kind: 'error', data: 'invalid args `event` for command `plugin:event|listen`: command plugin:event|listen missing required key event' }],
        [['shell', 'plugin:fs|read_file', '{"path":"/etc/passwd"}'], { kind: 'error', data: 'Command plugin:fs|read_file not allowed' }],
      ];
      for (const [request, expected] of cases) {
        assert.deepEqual(await page.call(...request), expected, request.join(' '));
      }
    } finally {
      await page.close();
    }
  }));

test('the page opens only links under the configured sites, and writes the clipboard', { timeout: 60_000 }, () =>
  withDesktop(async (desktop) => {
    const page = await connectPage(await desktop.launch());
    try {
      await page.openRawChannel();
      const open = (url) => page.call('shell', 'plugin:opener|open_url', JSON.stringify({ url }));
      const allowed = [`${WEB_SITE}/help`, `${PARTNER_SITE}/channels/1`];
      for (const url of allowed) assert.deepEqual(await open(url), { kind: 'json', data: 'null' });
      const refused = [
        'https://example.org/',
        `${WEB_SITE}.example.org/`,  // the site's name as a prefix of another host
        `${WEB_SITE}/a b`,
        `file:///etc/passwd`,
        `${WEB_SITE.replace('https:', 'http:')}/`,
      ];
      for (const url of refused) assert.deepEqual(await open(url), { kind: 'error', data: 'url not allowed' }, url);

      // A link that asks for a new window (its target, or a control- or shift-click) goes to
      // the browser when allowed, else nowhere.
      const links = [
        ['https://example.org/blank', '_blank', {}],
        [`${WEB_SITE}/from-target`, '_blank', {}],
        [`${PARTNER_SITE}/from-control-click`, '', { ctrlKey: true }],
        [`${WEB_SITE}/from-shift-click`, '', { shiftKey: true }],
      ];
      for (const [href, target, modifiers] of links) {
        await page.evaluate(`(() => {
          const link = document.createElement('a');
          link.href = ${JSON.stringify(href)};
          link.target = ${JSON.stringify(target)};
          document.body.appendChild(link);
          link.dispatchEvent(new MouseEvent('click', { bubbles: true, cancelable: true, ...${JSON.stringify(modifiers)} }));
        })()`, { userGesture: true });
      }
      const expected = [...allowed, `${WEB_SITE}/from-target`, `${PARTNER_SITE}/from-control-click`,
                        `${WEB_SITE}/from-shift-click`];
      await waitFor('xdg-open to be run', async () => (await desktop.opened()).length >= expected.length);
      assert.deepEqual(await desktop.opened(), expected);
      assert.equal(await page.evaluate('location.href'), 'app://main/index.html');

      const text = 'd20 → 17';
      assert.deepEqual(
        await page.call('shell', 'plugin:clipboard-manager|write_text', JSON.stringify({ text })),
        { kind: 'json', data: 'null' },
      );
      assert.equal(await desktop.x(['xclip', '-o', '-selection', 'clipboard']), text);
    } finally {
      await page.close();
    }
  }));

test('navigation away from the application page is refused', { timeout: 60_000 }, () =>
  withDesktop(async (desktop) => {
    const page = await connectPage(await desktop.launch());
    try {
      // Asked by the page itself, then by the browser side (which answers once it decided).
      await page.evaluate(`location.href = 'https://example.org/'`, { userGesture: true });
      for (const url of ['https://example.org/', 'data:text/html,x', 'file:///etc/passwd', 'app://other/index.html']) {
        const { errorText } = await page.client.Page.navigate({ url });
        assert.equal(errorText, 'net::ERR_ABORTED', url);
      }
      assert.equal(await page.evaluate('location.href'), 'app://main/index.html');
      assert.equal(await page.evaluate('document.title'), 'Quillmar');
    } finally {
      await page.close();
    }
  }));

test('a raw byte body and a raw byte reply cross the channel intact', { timeout: 60_000 }, () =>
  withDesktop(async (desktop) => {
    const page = await connectPage(await desktop.launch());
    try {
      await page.openRawChannel();
      // A JPEG signature, then every byte value: nothing may be lost to a text encoding.
      const bytes = Buffer.from([0xff, 0xd8, 0xff, ...Array.from({ length: 256 }, (_, i) => i), 0x00, 0xff]);
      const body = bytes.toString('base64');
      assert.deepEqual(await page.call('invokeRaw', 'save_tray_image', body, '{}'), { kind: 'json', data: 'null' });
      assert.deepEqual(await page.call('invoke', 'load_tray_image', '{}'), { kind: 'bytes', data: body });
      // The slot travels as a header beside the raw body.
      assert.deepEqual(await page.call('invokeRaw', 'save_sound', body, '{"slot":"natural-20"}'),
                       { kind: 'json', data: 'null' });
      assert.deepEqual(await page.call('invoke', 'load_sound', '{"slot":"natural-20"}'), { kind: 'bytes', data: body });
      assert.deepEqual(await page.call('invoke', 'load_sound', '{"slot":"natural-1"}'), { kind: 'bytes', data: '' });
    } finally {
      await page.close();
    }
  }));
