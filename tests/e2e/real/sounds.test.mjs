// The sounds in the real program: its web view decodes every built-in clip (MP3) to its length,
// a custom natural-20 sound chosen through the sounds store is written by the backend byte for
// byte and removed again, and a natural 20 rolled with a real click is heard.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { existsSync } from 'node:fs';
import { readFile } from 'node:fs/promises';
import { join } from 'node:path';

import { IDENTIFIER } from './lib/build_settings.mjs';
import { waitFor, withDesktop } from './lib/desktop.mjs';
import { connectPage } from './lib/page.mjs';
import { toneWav } from '../../../web/tools/wav.mjs';

// Put into the page before its scripts: the web view's own audio context, recording each context
// and every clip and tone started; and the dice fall as 20 first.
const RECORDER = `(() => {
  const log = [];
  window.__audioLog = log;
  window.__audioContexts = [];
  const Real = window.AudioContext;
  window.AudioContext = class extends Real {
    constructor(...args) {
      super(...args);
      window.__audioContexts.push(this);
    }
    createBufferSource() {
      const node = super.createBufferSource();
      const start = node.start.bind(node);
      node.start = (...args) => {
        log.push('clip ' + Math.round(node.buffer.duration * 1000) / 1000);
        return start(...args);
      };
      return node;
    }
    createOscillator() {
      const node = super.createOscillator();
      const start = node.start.bind(node);
      node.start = (...args) => {
        log.push('tone');
        return start(...args);
      };
      return node;
    }
  };
  const faces = [20];
  const random = crypto.getRandomValues.bind(crypto);
  crypto.getRandomValues = (values) => {
    if (faces.length === 0) return random(values);
    for (let at = 0; at < values.length; at++) values[at] = faces.length > 0 ? faces.shift() - 1 : 0;
    return values;
  };
})();`;

const SOUNDS_STORE = `document.getElementById('app').__vue_app__.config.globalProperties.$pinia._s.get('sounds')`;
const DICE_STORE = `document.getElementById('app').__vue_app__.config.globalProperties.$pinia._s.get('dice')`;

test('the built-in clips decode in the web view, and a custom sound is stored and removed', { timeout: 90_000 }, () =>
  withDesktop(async (desktop) => {
    const page = await connectPage(await desktop.launch());
    try {
      await waitFor('the starter favourites', () => page.evaluate(`document.querySelectorAll('.favorite-name').length === 3`));
      const popover = await desktop.showByTray();

      // Showing the popover preloads the sounds from the clips' own chunk, which the main script names.
      await waitFor('the sounds to preload', () => page.evaluate(`${SOUNDS_STORE}.preloaded`));
      const chunk = await page.evaluate(`new Promise((resolve, reject) => {
        const request = new XMLHttpRequest();
        request.open('GET', document.querySelector('script[type="module"]').src);
        request.onload = () => resolve(request.responseText.match(/soundClips-[\\w-]+\\.js/)?.[0] ?? null);
        request.onerror = reject;
        request.send();
      })`);
      assert.ok(chunk, 'the main script names no clips chunk');
      const lengths = await page.evaluate(`(async () => {
        const { HIT_CLIPS, SURFACE_CLIPS } = await import('/assets/' + ${JSON.stringify(chunk)});
        const context = new AudioContext();
        const seconds = async (text) => {
          const clip = await context.decodeAudioData(Uint8Array.from(atob(text), (c) => c.charCodeAt(0)).buffer);
          return Math.round(clip.duration * 1000) / 1000;
        };
        const hits = [];
        for (const text of HIT_CLIPS) hits.push(await seconds(text));
        const surfaces = [];
        for (const text of SURFACE_CLIPS) surfaces.push(await seconds(text));
        await context.close();
        return { hits, surfaces };
      })()`);
      assert.deepEqual(lengths, { hits: [0.085, 0.105, 0.12, 0.14, 0.16, 0.175], surfaces: [0.41, 0.42, 0.42, 0.43] });

      const wav = toneWav(1, 12000 / 32767);
      const stored = join(desktop.home, '.local', 'share', IDENTIFIER, 'natural-20-sound');
      const chosen = await page.evaluate(`(async () => {
        const bytes = Uint8Array.from(atob(${JSON.stringify(wav.toString('base64'))}), (c) => c.charCodeAt(0));
        const sounds = ${SOUNDS_STORE};
        const ok = await sounds.chooseSound('twenty', new File([bytes], 'tada.wav', { type: 'audio/wav' }));
        return { ok, message: sounds.message };
      })()`);
      assert.deepEqual(chosen, { ok: true, message: '' });
      assert.deepEqual(await readFile(stored), wav);

      const removed = await page.evaluate(`(async () => {
        const sounds = ${SOUNDS_STORE};
        await sounds.useDefault('twenty');
        return { message: sounds.message, custom: sounds.custom.twenty };
      })()`);
      assert.deepEqual(removed, { message: '', custom: false });
      assert.equal(existsSync(stored), false);
    } finally {
      await page.close();
    }
  }));

test('a natural 20 rolled with a real click sounds in the web view', { timeout: 90_000 }, () =>
  withDesktop(async (desktop) => {
    const page = await connectPage(await desktop.launch());
    try {
      await page.client.Page.enable();
      await page.client.Page.addScriptToEvaluateOnNewDocument({ source: RECORDER });
      await page.client.Page.reload();
      await waitFor('the page again, recording', () =>
        page.evaluate(`Array.isArray(window.__audioLog) && document.querySelectorAll('.favorite-name').length === 3`));
      const popover = await desktop.showByTray();
      await waitFor('the sounds to preload', () => page.evaluate(`${SOUNDS_STORE}.preloaded`));
      // Made without a gesture, the web view keeps the context suspended until the first press.
      assert.equal(await page.evaluate(`window.__audioContexts.map((c) => c.state).join()`), 'suspended');

      const where = await desktop.windowGeometry(popover);
      const button = await page.evaluate(`(() => {
        const box = document.querySelector('[aria-label="Roll d20"]').getBoundingClientRect();
        return { x: Math.round(box.x + box.width / 2), y: Math.round(box.y + box.height / 2) };
      })()`);
      await desktop.x(['xdotool', 'mousemove', String(where.x + button.x), String(where.y + button.y), 'click', '1']);
      await waitFor('the result', () => page.evaluate(`document.querySelector('output[aria-label="Total"]')?.textContent === '20'`));
      const heard = await waitFor('the sounds', () =>
        page.evaluate(`window.__audioLog.length >= 5 && window.__audioLog.slice()`));
      const surface = /^clip 0\.4[1-3]$/;
      const hit = /^clip 0\.(085|105|12|14|16|175)$/;
      const natural = ['tone', 'tone', 'tone'];
      if (await page.evaluate(`${DICE_STORE}.enabled`)) {
        // Thrown: a hit as the die leaves the hand and the felt as it rests. The natural 20 sounds
        // when the result shows: after the rest, or before it where the throw outlasts the
        // result's hold (as on a loaded machine).
        assert.match(heard[0], hit);
        const rest = surface.test(heard[1]) ? 1 : 4;
        assert.match(heard[rest], surface, `no felt in ${heard.join(', ')}`);
        assert.deepEqual(heard.filter((_, at) => at !== 0 && at !== rest), natural);
      } else {
        // Without animation: one surface clip and one hit clip, then the natural 20.
        assert.match(heard[0], surface);
        assert.match(heard[1], hit);
        assert.deepEqual(heard.slice(2), natural);
      }
      assert.equal(await page.evaluate(`window.__audioContexts.map((c) => c.state).join()`), 'running');
    } finally {
      await page.close();
    }
  }));
