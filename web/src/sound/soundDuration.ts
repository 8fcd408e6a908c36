// A sound file's length read from its header, so that a long file is refused before it is
// decoded. Only WAV and MPEG audio Layer III are measured; anything else answers null.

const WAV_CHUNKS_START = 12;
const CHUNK_HEADER = 8;
/** From a "fmt " chunk's first byte: the byte rate, and how much of the chunk must be there. */
const FMT_BYTE_RATE_AT = 16;
const FMT_NEEDED = 20;

const ID3_HEADER = 10;
const ID3_FOOTER = 10;
const ID3_FOOTER_FLAG = 0x10;

type MpegVersion = 'mpeg1' | 'mpeg2' | 'mpeg25';

const SAMPLE_RATES: Readonly<Record<MpegVersion, readonly number[]>> = {
  mpeg1: [44100, 48000, 32000],
  mpeg2: [22050, 24000, 16000],
  mpeg25: [11025, 12000, 8000],
};

// Layer III bitrates in kbit/s by index; 0 (free format) and 15 (bad) are refused before lookup.
const MPEG1_BITRATES = [0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320];
const MPEG2_BITRATES = [0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160];

function text(bytes: Uint8Array, at: number, length: number): string {
  if (at + length > bytes.length) return '';
  return String.fromCharCode(...bytes.subarray(at, at + length));
}

function u32le(bytes: Uint8Array, at: number): number | null {
  if (at + 4 > bytes.length) return null;
  return (bytes[at]! | (bytes[at + 1]! << 8) | (bytes[at + 2]! << 16) | (bytes[at + 3]! << 24)) >>> 0;
}

function u32be(bytes: Uint8Array, at: number): number | null {
  if (at + 4 > bytes.length) return null;
  return ((bytes[at]! << 24) | (bytes[at + 1]! << 16) | (bytes[at + 2]! << 8) | bytes[at + 3]!) >>> 0;
}

function wavSeconds(bytes: Uint8Array): number | null {
  let byteRate: number | null = null;
  let at = WAV_CHUNKS_START;
  while (at + CHUNK_HEADER <= bytes.length) {
    const id = text(bytes, at, 4);
    const size = u32le(bytes, at + 4)!;
    const body = at + CHUNK_HEADER;
    if (id === 'fmt ' && at + FMT_NEEDED <= bytes.length) {
      byteRate = u32le(bytes, at + FMT_BYTE_RATE_AT);
    } else if (id === 'data') {
      // A byte rate of 0 says nothing about the length.
      if (!byteRate) return null;
      return Math.min(size, bytes.length - body) / byteRate;
    }
    // Chunks are padded to an even size.
    at = body + size + (size % 2);
  }
  return null;
}

function id3Skip(bytes: Uint8Array): number | null {
  if (text(bytes, 0, 3) !== 'ID3') return 0;
  if (bytes.length < ID3_HEADER) return null;
  const size = ((bytes[6]! & 0x7f) << 21) | ((bytes[7]! & 0x7f) << 14) | ((bytes[8]! & 0x7f) << 7) | (bytes[9]! & 0x7f);
  return ID3_HEADER + size + (bytes[5]! & ID3_FOOTER_FLAG ? ID3_FOOTER : 0);
}

function mpegSeconds(bytes: Uint8Array): number | null {
  const start = id3Skip(bytes);
  if (start === null) return null;
  const header = u32be(bytes, start);
  if (header === null || header >>> 21 !== 0x7ff) return null;
  const versionBits = (header >>> 19) & 3;
  const layerBits = (header >>> 17) & 3;
  const bitrateIndex = (header >>> 12) & 15;
  const rateIndex = (header >>> 10) & 3;
  const mono = ((header >>> 6) & 3) === 3;
  if (versionBits === 1 || layerBits !== 1 || rateIndex === 3 || bitrateIndex === 0 || bitrateIndex === 15) {
    return null;
  }
  const version: MpegVersion = versionBits === 3 ? 'mpeg1' : versionBits === 2 ? 'mpeg2' : 'mpeg25';
  const sampleRate = SAMPLE_RATES[version][rateIndex]!;
  const mpeg1 = version === 'mpeg1';
  const sideInfo = mpeg1 ? (mono ? 17 : 32) : mono ? 9 : 17;
  const tagAt = start + 4 + sideInfo;
  const tag = text(bytes, tagAt, 4);
  if (tag === 'Xing' || tag === 'Info') {
    const flags = u32be(bytes, tagAt + 4);
    if (flags === null) return null;
    if (flags & 1) {
      const frames = u32be(bytes, tagAt + 8);
      if (frames === null) return null;
      return (frames * (mpeg1 ? 1152 : 576)) / sampleRate;
    }
  }
  const bitrate = (mpeg1 ? MPEG1_BITRATES : MPEG2_BITRATES)[bitrateIndex]!;
  return ((bytes.length - start) * 8) / (bitrate * 1000);
}

/** The length in seconds that the header gives, or null when it gives none. */
export function soundDuration(file: ArrayBuffer | Uint8Array): number | null {
  const bytes = file instanceof Uint8Array ? file : new Uint8Array(file);
  if (text(bytes, 0, 4) === 'RIFF' && text(bytes, 8, 4) === 'WAVE') return wavSeconds(bytes);
  return mpegSeconds(bytes);
}
