// The licences page inside the real program: the list embedded in it names Qt and Vue, and
// shows their licence texts.
import { test } from 'node:test';
import assert from 'node:assert/strict';

import { waitFor, withDesktop } from './lib/desktop.mjs';
import { connectPage } from './lib/page.mjs';

const SHOT = '/tmp/quillmar-real-licenses.png';

const heading = (page) => page.evaluate(`document.querySelector('h1').textContent`);

/** Expands the package named `name` and returns its licence text as the page shows it. */
function expandedText(page, name) {
  return page.evaluate(`(async () => {
    const button = [...document.querySelectorAll('.package-button')].find(
      (b) => b.querySelector('.package-name').textContent === ${JSON.stringify(name)});
    if (!button) throw new Error('no package ' + ${JSON.stringify(name)});
    if (button.getAttribute('aria-expanded') !== 'true') button.click();
    await new Promise((resolve) => requestAnimationFrame(resolve));
    const region = document.getElementById(button.getAttribute('aria-controls'));
    return { label: region.getAttribute('aria-label'), text: region.textContent };
  })()`);
}

test('the licences page lists Qt and Vue with their licence texts', { timeout: 90_000 }, () =>
  withDesktop(async (desktop) => {
    const app = await desktop.launch();
    const page = await connectPage(app);
    try {
      const popover = await desktop.showByTray();
      await page.press('Settings');
      await waitFor('the settings page', async () => (await heading(page)) === 'Settings');
      // Through the settings page's footer where it has one, else the way it would go.
      await page.evaluate(`(() => {
        const opener = [...document.querySelectorAll('button')].find((b) => b.textContent.trim() === 'Third-party licenses');
        if (opener) opener.click();
        else document.getElementById('app').__vue_app__.config.globalProperties.$pinia._s.get('session').go('licenses');
      })()`);
      await waitFor('the licences page', async () => (await heading(page)) === 'Third-party licenses');
      await waitFor('the list', () => page.evaluate(`document.querySelectorAll('.package-button').length > 0`));

      const names = await page.evaluate(`[...document.querySelectorAll('.package-name')].map((e) => e.textContent)`);
      for (const name of ['vue', 'pinia', 'libqt6core6', 'libqt6webenginecore6', 'libicu72', 'libcurl4']) {
        assert.ok(names.includes(name), `${name} in ${names.join(', ')}`);
      }
      const vue = await expandedText(page, 'vue');
      assert.equal(vue.label, 'vue license text');
      assert.match(vue.text, /The MIT License/);
      assert.match(vue.text, /Evan\)? You/);
      const qt = await expandedText(page, 'libqt6core6');
      assert.equal(qt.label, 'libqt6core6 license text');
      assert.match(qt.text, /^Format: https:\/\/www\.debian\.org\/doc\/packaging-manuals\/copyright-format/);
      assert.match(qt.text, /The Qt Company Ltd/);
      assert.match(qt.text, /GNU Lesser General Public License/i);
      // The page's top, and Qt's entry, with both texts open, for a look.
      await page.evaluate(`document.querySelector('.panel').scrollTop = 0`);
      await desktop.shootSettled(popover, SHOT);
      await page.evaluate(`document.querySelector('[aria-label="libqt6core6 license text"]').scrollIntoView({ block: 'center' })`);
      await desktop.shootSettled(popover, SHOT.replace('.png', '-qt.png'));
    } finally {
      await page.close();
    }
  }));
