// The sounds in Chromium on the fake backend, heard through a recording audio context: a custom
// natural-20 sound chosen through the sounds store is stored, played on a natural 20 and removed.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { backend, launchBrowser } from './support.mjs';
import { toneWav } from '../../../web/tools/wav.mjs';

let harness;

before(async () => {
  harness = await launchBrowser();
});

after(async () => {
  await harness?.close();
});

// Runs in the page before its scripts: the platform's own audio context, recording every clip
// and tone it starts (the length of the clip, the first frequency of the tone).
function recordAudio() {
  const log = [];
  window.__audioLog = log;
  const Real = window.AudioContext;
  window.AudioContext = class extends Real {
    createBufferSource() {
      const node = super.createBufferSource();
      const start = node.start.bind(node);
      node.start = (when = 0, ...rest) => {
        log.push({ kind: 'clip', seconds: Math.round((node.buffer?.duration ?? 0) * 1000) / 1000 });
        return start(when, ...rest);
      };
      return node;
    }
    createOscillator() {
      const node = super.createOscillator();
      const entry = { kind: 'tone', frequency: null };
      const setValueAtTime = node.frequency.setValueAtTime.bind(node.frequency);
      node.frequency.setValueAtTime = (value, time) => {
        entry.frequency ??= value;
        return setValueAtTime(value, time);
      };
      const start = node.start.bind(node);
      node.start = (when = 0) => {
        log.push(entry);
        return start(when);
      };
      return node;
    }
  };
}

// Runs in the page: the interface's own sounds store, as the settings page uses it.
function exposeSoundsStore() {
  window.__soundsStore = () => document.getElementById('app').__vue_app__.config.globalProperties.$pinia._s.get('sounds');
}

/** What played since the last look, waiting until `count` sounds have started. */
async function heard(page, count) {
  await page.waitForFunction((n) => window.__audioLog.length >= n, count);
  return page.evaluate(() => window.__audioLog.splice(0));
}

test('a custom natural-20 sound is stored, played on a natural 20 and removed again', async () => {
  const context = await harness.browser.newContext({ viewport: { width: 414, height: 480 } });
  await context.addInitScript(recordAudio);
  await context.addInitScript(exposeSoundsStore);
  const { page, fake } = await harness.open(
    backend({ save_sound: null, remove_sound: null, load_sound: [], save_sounds: null }),
    { context, faces: [20, 20] },
  );
  await page.locator('.favorite-row').first().waitFor();
  await fake.send('popover-visibility', true);
  // The built-in clips are in their own chunk, fetched when the popover first shows.
  await page.waitForResponse((response) => /\/assets\/soundClips-[\w-]+\.js$/.test(response.url()));

  const wav = toneWav(1, 12000 / 32767);
  const chosen = await page.evaluate(async (bytes) => {
    const file = new File([new Uint8Array(bytes)], 'tada.wav', { type: 'audio/wav' });
    const sounds = window.__soundsStore();
    const ok = await sounds.chooseSound('twenty', file);
    return { ok, message: sounds.message, custom: { ...sounds.custom } };
  }, [...wav]);
  assert.deepEqual(chosen, { ok: true, message: '', custom: { twenty: true, one: false } });
  const saved = await page.evaluate(() => {
    const call = window.__quillmarCalls.find((c) => c.name === 'save_sound');
    return { kind: call.kind, headers: call.headers, bytes: [...call.bytes] };
  });
  assert.deepEqual(saved, { kind: 'invokeRaw', headers: { slot: 'natural-20' }, bytes: [...wav] });

  // A real click: the gesture that lets the context run. Without animation a roll sounds as one
  // surface and one hit clip, then the natural sound: here the chosen second of tone.
  await page.getByRole('button', { name: 'Roll d20', exact: true }).click();
  await page.locator('.total', { hasText: '20' }).waitFor();
  const first = await heard(page, 3);
  assert.equal(first.length, 3);
  assert.deepEqual(first.slice(0, 2).map((sound) => sound.kind), ['clip', 'clip']);
  assert.ok(first.slice(0, 2).every((sound) => sound.seconds > 0.05 && sound.seconds < 0.5), JSON.stringify(first));
  assert.deepEqual(first[2], { kind: 'clip', seconds: 1 });
  assert.equal(await page.evaluate(() => window.__audioLog.length), 0);

  const removed = await page.evaluate(async () => {
    const sounds = window.__soundsStore();
    await sounds.useDefault('twenty');
    return { message: sounds.message, custom: { ...sounds.custom } };
  });
  assert.deepEqual(removed, { message: '', custom: { twenty: false, one: false } });
  const removal = (await fake.calls()).filter((call) => call.name === 'remove_sound');
  assert.deepEqual(removal, [{ kind: 'invoke', name: 'remove_sound', args: { slot: 'natural-20' } }]);

  // The next natural 20 chimes the built-in tones again.
  await page.getByRole('button', { name: 'Roll d20', exact: true }).click();
  const second = await heard(page, 5);
  assert.deepEqual(second.slice(2), [
    { kind: 'tone', frequency: 1318.5 },
    { kind: 'tone', frequency: 2637 },
    { kind: 'tone', frequency: 1975.5 },
  ]);
  assert.deepEqual(fake.problems, []);
  await context.close();
});
