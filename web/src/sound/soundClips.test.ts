// @vitest-environment node
/// <reference types="node" />
// The built-in clips as the generator made them, decoded back with the encoder that made them.
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { afterAll, describe, expect, it } from 'vitest';
import { HIT_CLIPS, SURFACE_CLIPS } from './soundClips';
import { soundDuration } from './soundDuration';

const webDir = fileURLToPath(new URL('../..', import.meta.url));
const scratch = mkdtempSync(join(tmpdir(), 'quillmar-clips-test-'));
afterAll(() => rmSync(scratch, { recursive: true, force: true }));

/** The decoded clip's length and its highest sample, full scale being 1. */
function decoded(base64: string, name: string): { mp3: Uint8Array; seconds: number | null; peak: number } {
  const mp3 = new Uint8Array(Buffer.from(base64, 'base64'));
  const input = join(scratch, `${name}.mp3`);
  const output = join(scratch, `${name}.wav`);
  writeFileSync(input, mp3);
  execFileSync('lame', ['--quiet', '--decode', input, output]);
  const wav = new Uint8Array(readFileSync(output));
  const samples = new Int16Array(wav.slice(44).buffer);
  const peak = samples.reduce((max, v) => Math.max(max, Math.abs(v)), 0) / 32768;
  return { mp3, seconds: soundDuration(wav), peak };
}

describe('the built-in clips', () => {
  it('are what the generator makes', () => {
    expect(() =>
      execFileSync(process.execPath, ['tools/make-sound-clips.mjs', '--check'], { cwd: webDir, stdio: 'pipe' }),
    ).not.toThrow();
  });

  it.each<[string, readonly string[], number, number, number]>([
    ['hit', HIT_CLIPS, 6, 0.08, 0.18],
    ['surface', SURFACE_CLIPS, 4, 0.4, 0.44],
  ])('have %s clips of the right count, length and level', (kind, clips, count, shortest, longest) => {
    expect(clips).toHaveLength(count);
    clips.forEach((clip, i) => {
      const { mp3, seconds, peak } = decoded(clip, `${kind}-${i}`);
      expect(seconds).toBeGreaterThanOrEqual(shortest);
      expect(seconds).toBeLessThanOrEqual(longest);
      // Loud enough to hear beside the chimes, with headroom below clipping.
      expect(peak).toBeGreaterThan(0.5);
      expect(peak).toBeLessThan(0.9);
      // The header's frame count includes the encoder's delay and padding: at most a few frames more.
      expect(soundDuration(mp3)! - seconds!).toBeGreaterThanOrEqual(0);
      expect(soundDuration(mp3)! - seconds!).toBeLessThan(0.08);
    });
  });
});
