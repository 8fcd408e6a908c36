// Makes src/sound/soundClips.ts: the built-in dice clips, synthesised here from seeded noise and
// damped resonances and encoded as MP3 with Debian's `lame`, so that every byte has a known
// source. `--check` remakes them and fails when the committed module differs.
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { mulberry32 } from '../src/dice/mulberry32.ts';
import { wavBytes } from './wav.mjs';

const RATE = 44100;
const MODULE = fileURLToPath(new URL('../src/sound/soundClips.ts', import.meta.url));
const LAME_ARGS = ['--quiet', '-m', 'm', '-b', '96', '--cbr', '-q', '2', '--noreplaygain'];

/** A biquad of the usual cookbook forms, run over `input` in place. */
function biquad(input, kind, frequency, q) {
  const w = (2 * Math.PI * frequency) / RATE;
  const alpha = Math.sin(w) / (2 * q);
  const cos = Math.cos(w);
  let b0, b1, b2;
  if (kind === 'lowpass') [b0, b1, b2] = [(1 - cos) / 2, 1 - cos, (1 - cos) / 2];
  else if (kind === 'highpass') [b0, b1, b2] = [(1 + cos) / 2, -(1 + cos), (1 + cos) / 2];
  else [b0, b1, b2] = [alpha, 0, -alpha];
  const a0 = 1 + alpha;
  const a1 = -2 * cos;
  const a2 = 1 - alpha;
  let x1 = 0,
    x2 = 0,
    y1 = 0,
    y2 = 0;
  for (let i = 0; i < input.length; i++) {
    const x = input[i];
    const y = (b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2) / a0;
    x2 = x1;
    x1 = x;
    y2 = y1;
    y1 = y;
    input[i] = y;
  }
  return input;
}

function noise(random, length) {
  return Float64Array.from({ length }, () => random() * 2 - 1);
}

/** Adds a damped sine starting at `at` seconds. */
function addMode(out, at, frequency, amplitude, decay) {
  const start = Math.round(at * RATE);
  for (let i = start; i < out.length; i++) {
    const t = (i - start) / RATE;
    out[i] += amplitude * Math.exp(-t / decay) * Math.sin(2 * Math.PI * frequency * t);
  }
}

/** Adds `burst` shaped by a fast attack and an exponential decay, starting at `at` seconds. */
function addBurst(out, at, burst, amplitude, attack, decay) {
  const start = Math.round(at * RATE);
  for (let i = 0; i < burst.length && start + i < out.length; i++) {
    const t = i / RATE;
    const rise = Math.min(1, t / attack);
    out[start + i] += amplitude * burst[i] * rise * Math.exp(-t / decay);
  }
}

/** A raised-cosine fade to silence over the last `seconds`, then the peak scaled to `peak`. */
function finish(out, seconds, peak) {
  const fade = Math.round(seconds * RATE);
  for (let i = 0; i < fade; i++) {
    out[out.length - 1 - i] *= 0.5 - 0.5 * Math.cos((Math.PI * i) / fade);
  }
  const highest = out.reduce((max, v) => Math.max(max, Math.abs(v)), 0);
  return out.map((v) => (v * peak) / highest);
}

/** A plastic die striking: a bright click and a few short inharmonic resonances. */
function hit(seed, seconds) {
  const random = mulberry32(seed);
  const out = new Float64Array(Math.round(seconds * RATE));
  const click = biquad(noise(random, Math.round(0.008 * RATE)), 'bandpass', 3500 + random() * 2500, 0.9);
  addBurst(out, 0, click, 2.2, 0.0003, 0.0012 + random() * 0.0008);
  const base = 1900 + random() * 1400;
  const decay = seconds * (0.11 + random() * 0.04);
  [1, 1.47, 2.09, 2.56, 3.24].forEach((ratio, k) => {
    const frequency = base * ratio * (0.96 + random() * 0.08);
    addMode(out, 0, frequency, (1 - 0.17 * k) * (0.5 + random() * 0.5), decay / (1 + 0.6 * k));
  });
  // The knock of the table under it.
  addMode(out, 0, 300 + random() * 220, 0.35, 0.008);
  return finish(out, 0.012, 0.7);
}

/** Dice on felt: muffled bumps coming closer together as they roll to rest, over a soft rumble. */
function surface(seed, seconds) {
  const random = mulberry32(seed);
  const out = new Float64Array(Math.round(seconds * RATE));
  let at = 0.004 + random() * 0.01;
  let gap = 0.06 + random() * 0.03;
  let level = 1;
  while (at < seconds * 0.75) {
    const thump = biquad(noise(random, Math.round(0.09 * RATE)), 'lowpass', 1100 + random() * 1300, 0.7);
    addBurst(out, at, thump, level * 2.4, 0.002, 0.012 + random() * 0.012);
    addMode(out, at, 150 + random() * 110, level * 0.45, 0.014);
    at += gap * (0.8 + random() * 0.4);
    gap *= 0.78;
    level *= 0.72;
  }
  const rumble = biquad(biquad(noise(random, out.length), 'lowpass', 850, 0.7), 'highpass', 120, 0.7);
  for (let i = 0; i < out.length; i++) {
    const t = i / RATE;
    out[i] += 0.35 * rumble[i] * Math.exp(-t / (seconds * 0.35));
  }
  return finish(out, 0.04, 0.6);
}

export const HITS = [
  [101, 0.085],
  [102, 0.105],
  [103, 0.12],
  [104, 0.14],
  [105, 0.16],
  [106, 0.175],
].map(([seed, seconds]) => hit(seed, seconds));

export const SURFACES = [
  [201, 0.41],
  [202, 0.42],
  [203, 0.42],
  [204, 0.43],
].map(([seed, seconds]) => surface(seed, seconds));

function encode(clips, directory, name) {
  return clips.map((samples, i) => {
    const input = join(directory, `${name}-${i}.wav`);
    const output = join(directory, `${name}-${i}.mp3`);
    writeFileSync(input, wavBytes(samples, RATE));
    execFileSync('lame', [...LAME_ARGS, input, output]);
    return readFileSync(output).toString('base64');
  });
}

function list(name, summary, texts) {
  return [`/** ${summary} */`, `export const ${name}: readonly string[] = [`, ...texts.map((t) => `  '${t}',`), '];'];
}

function moduleText() {
  const directory = mkdtempSync(join(tmpdir(), 'quillmar-clips-'));
  try {
    return [
      '// Generated by tools/make-sound-clips.mjs (npm run clips); do not edit. MP3 data as base64 text.',
      '',
      ...list('HIT_CLIPS', 'A plastic die striking, 0.085 to 0.175 s each.', encode(HITS, directory, 'hit')),
      '',
      ...list(
        'SURFACE_CLIPS',
        'Dice rolling to rest on felt, about 0.42 s each.',
        encode(SURFACES, directory, 'surface'),
      ),
      '',
    ].join('\n');
  } finally {
    rmSync(directory, { recursive: true, force: true });
  }
}

const made = moduleText();
if (process.argv.includes('--check')) {
  if (readFileSync(MODULE, 'utf8') !== made) {
    console.error(`${MODULE} is not what tools/make-sound-clips.mjs makes: run "npm run clips".`);
    process.exit(1);
  }
} else {
  writeFileSync(MODULE, made);
}
