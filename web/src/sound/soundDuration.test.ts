import { describe, expect, it } from 'vitest';
import { soundDuration } from './soundDuration';

const ascii = (value: string): number[] => [...value].map((c) => c.charCodeAt(0));
const le32 = (n: number): number[] => [n & 255, (n >>> 8) & 255, (n >>> 16) & 255, (n >>> 24) & 255];
const be32 = (n: number): number[] => le32(n).reverse();
const zeros = (n: number): number[] => new Array<number>(n).fill(0);

function chunk(id: string, size: number, body: number[] = zeros(size)): number[] {
  return [...ascii(id), ...le32(size), ...body];
}

/** A "fmt " body: PCM, one channel, 8,000 Hz, and the given byte rate. */
function fmt(byteRate: number): number[] {
  return chunk('fmt ', 16, [1, 0, 1, 0, ...le32(8000), ...le32(byteRate), 1, 0, 8, 0]);
}

function wav(...chunks: number[][]): Uint8Array {
  const body = [...ascii('WAVE'), ...chunks.flat()];
  return new Uint8Array([...ascii('RIFF'), ...le32(body.length), ...body]);
}

/** An ID3v2.4 tag of `size` bytes after its header, with a footer when asked. */
function id3(size: number, footer: boolean): number[] {
  const syncsafe = [(size >>> 21) & 127, (size >>> 14) & 127, (size >>> 7) & 127, size & 127];
  return [
    ...ascii('ID3'),
    4,
    0,
    footer ? 0x10 : 0,
    ...syncsafe,
    ...zeros(size),
    ...(footer ? ascii('3DI') : []),
    ...zeros(footer ? 7 : 0),
  ];
}

// Frame headers: MPEG-1 Layer III 128 kbit/s 44,100 Hz stereo, and MPEG-2 Layer III 64 kbit/s 22,050 Hz mono.
const MPEG1_STEREO = [0xff, 0xfb, 0x90, 0x00];
const MPEG2_MONO = [0xff, 0xf3, 0x80, 0xc0];

function xing(tag: 'Xing' | 'Info', flags: number, frames: number): number[] {
  return [...ascii(tag), ...be32(flags), ...be32(frames)];
}

describe('soundDuration of WAV files', () => {
  it.each<[string, Uint8Array, number | null]>([
    ['data after fmt', wav(fmt(8000), chunk('data', 16000)), 2],
    // The odd-sized chunk is followed by a pad byte; missing it would land one byte short of "data".
    ['an odd-sized chunk before the data', wav(fmt(8000), chunk('LIST', 3, [1, 2, 3, 0]), chunk('data', 4000)), 0.5],
    ['a data size larger than the file', wav(fmt(8000), [...ascii('data'), ...le32(800000), ...zeros(4000)]), 0.5],
    ['a byte rate of 0', wav(fmt(0), chunk('data', 4000)), null],
    ['data before fmt', wav(chunk('data', 4000), fmt(8000)), null],
    ['no data chunk', wav(fmt(8000), chunk('LIST', 4)), null],
    ['a fmt chunk cut before its byte rate', wav([...ascii('fmt '), ...le32(16), 1, 0, 1, 0, 0, 0]), null],
    ['a chunk header cut short', wav(fmt(8000), ascii('da')), null],
  ])('%s', (_name, bytes, seconds) => {
    expect(soundDuration(bytes)).toBe(seconds);
  });
});

describe('soundDuration of MP3 files', () => {
  const sideInfo = zeros(32);

  it.each<[string, number[], number | null]>([
    [
      'a Xing frame count after an ID3 tag with a footer',
      [...id3(200, true), ...MPEG1_STEREO, ...sideInfo, ...xing('Xing', 0x0f, 2336), ...zeros(400)],
      (2336 * 1152) / 44100,
    ],
    [
      'an Info tag of MPEG-2 mono',
      [...MPEG2_MONO, ...zeros(9), ...xing('Info', 1, 100), ...zeros(100)],
      (100 * 576) / 22050,
    ],
    // Without the frame-count flag the tag says nothing: the bitrate gives the length.
    ['a Xing tag without a frame count', [...MPEG1_STEREO, ...sideInfo, ...xing('Xing', 0x0e, 9), ...zeros(15952)], 1],
    ['a constant bitrate after an ID3 tag', [...id3(90, false), ...MPEG1_STEREO, ...zeros(15996)], 1],
  ])('%s', (_name, bytes, seconds) => {
    expect(soundDuration(new Uint8Array(bytes))).toBeCloseTo(seconds!, 9);
  });

  it.each<[string, number[]]>([
    ['layer II', [0xff, 0xfd, 0x90, 0x00, ...zeros(100)]],
    ['the reserved version', [0xff, 0xeb, 0x90, 0x00, ...zeros(100)]],
    ['free-format bitrate', [0xff, 0xfb, 0x00, 0x00, ...zeros(100)]],
    ['the bad bitrate', [0xff, 0xfb, 0xf0, 0x00, ...zeros(100)]],
    ['the reserved sample rate', [0xff, 0xfb, 0x9c, 0x00, ...zeros(100)]],
    ['no sync', [0x00, 0xfb, 0x90, 0x00, ...zeros(100)]],
    ['another format', [...ascii('OggS'), ...zeros(100)]],
    ['an empty file', []],
    // Headers that end inside the file's last bytes.
    ['an ID3 header cut short', ascii('ID3\x04\x00')],
    ['an ID3 tag larger than the file', id3(300, false).slice(0, 40)],
    ['a frame header cut short', [0xff, 0xfb, 0x90]],
    ['Xing flags cut short', [...MPEG1_STEREO, ...sideInfo, ...ascii('Xing'), 0, 0]],
    ['a Xing frame count cut short', [...MPEG1_STEREO, ...sideInfo, ...ascii('Xing'), ...be32(1), 0, 0]],
    ['a RIFF file cut short', ascii('RIFF')],
  ])('gives none for %s', (_name, bytes) => {
    expect(soundDuration(new Uint8Array(bytes))).toBeNull();
  });

  it('reads an ArrayBuffer as well', () => {
    expect(soundDuration(wav(fmt(8000), chunk('data', 8000)).buffer as ArrayBuffer)).toBe(1);
  });
});
