// Which picture format a file holds and how large the picture is, from the file's bytes alone:
// no decoder sees the file before its size is known.
import { hasTag, i32le, startsWith, u16le, u24le, u32be, u32le } from './bytes';
import { ByteWindow, type ByteSource } from './byteWindow';
import type { PictureSize } from './fitSize';
import { heifSize } from './heifSize';
import { jpegSize, type ShownSize } from './jpegSize';
import { HEAD_BYTES } from './limits';

export type PictureFormat = 'png' | 'jpeg' | 'gif' | 'webp' | 'heif' | 'bmp';

export type Recognised =
  | { kind: 'picture'; format: PictureFormat; /** Null: the header is damaged. */ size: ShownSize | null }
  | { kind: 'svg' }
  | { kind: 'unknown' };

const PNG_SIGNATURE = [137, 0x50, 0x4e, 0x47, 13, 10, 26, 10];
const JPEG_SIGNATURE = [0xff, 0xd8, 0xff];
const HEIF_BRANDS = new Set(['heic', 'heix', 'heim', 'heis', 'hevc', 'hevx', 'mif1', 'msf1', 'avif', 'avis']);
const BMP_HEADER_SIZES = new Set([12, 40, 52, 56, 64, 108, 124]);
const SVG_PROBE_BYTES = 4096;

function pngSize(b: Uint8Array): PictureSize | null {
  if (b.length < 24 || !hasTag(b, 12, 'IHDR')) return null;
  return { width: u32be(b, 16)!, height: u32be(b, 20)! };
}

function gifSize(b: Uint8Array): PictureSize | null {
  if (b.length < 10) return null;
  return { width: u16le(b, 6)!, height: u16le(b, 8)! };
}

function webpSize(b: Uint8Array): PictureSize | null {
  if (hasTag(b, 12, 'VP8 ') && b.length >= 30) {
    return { width: u16le(b, 26)! & 0x3fff, height: u16le(b, 28)! & 0x3fff };
  }
  if (hasTag(b, 12, 'VP8L') && b.length >= 25 && b[20] === 0x2f) {
    const bits = u32le(b, 21)!;
    return { width: (bits & 0x3fff) + 1, height: ((bits >>> 14) & 0x3fff) + 1 };
  }
  if (hasTag(b, 12, 'VP8X') && b.length >= 30) {
    return { width: u24le(b, 24)! + 1, height: u24le(b, 27)! + 1 };
  }
  return null;
}

function isHeif(b: Uint8Array): boolean {
  return hasTag(b, 4, 'ftyp') && b.length >= 12 && HEIF_BRANDS.has(String.fromCharCode(...b.subarray(8, 12)));
}

function bmpSize(b: Uint8Array): PictureSize | null {
  const header = u32le(b, 14)!;
  if (header === 12) return { width: u16le(b, 18)!, height: u16le(b, 20)! };
  return { width: Math.abs(i32le(b, 18)!), height: Math.abs(i32le(b, 22)!) };
}

function isBmp(b: Uint8Array): boolean {
  return hasTag(b, 0, 'BM') && b.length >= 26 && BMP_HEADER_SIZES.has(u32le(b, 14)!);
}

/** A drawing: markup that opens with a tag and holds an svg element. */
export function isSvg(b: Uint8Array): boolean {
  const text = new TextDecoder('utf-8').decode(b.subarray(0, SVG_PROBE_BYTES));
  const start = text.replace(/^\uFEFF/, '').replace(/^\s+/, '');
  return start.startsWith('<') && /<svg[\s>/]/i.test(start);
}

function picture(format: PictureFormat, size: PictureSize | ShownSize | null): Recognised {
  if (size === null || size.width <= 0 || size.height <= 0) return { kind: 'picture', format, size: null };
  return {
    kind: 'picture',
    format,
    size: { width: size.width, height: size.height, turned: 'turned' in size && size.turned },
  };
}

/** Tests the formats in a fixed order on the file's first bytes; JPEG and HEIF read on. */
export async function recognise(file: ByteSource): Promise<Recognised> {
  const head = new Uint8Array(await file.slice(0, Math.min(file.size, HEAD_BYTES)).arrayBuffer());
  if (startsWith(head, PNG_SIGNATURE)) return picture('png', pngSize(head));
  if (startsWith(head, JPEG_SIGNATURE)) return picture('jpeg', await jpegSize(new ByteWindow(file, head)));
  if (hasTag(head, 0, 'GIF87a') || hasTag(head, 0, 'GIF89a')) return picture('gif', gifSize(head));
  if (hasTag(head, 0, 'RIFF') && hasTag(head, 8, 'WEBP')) return picture('webp', webpSize(head));
  if (isHeif(head)) return picture('heif', await heifSize(new ByteWindow(file, head), file.size));
  if (isBmp(head)) return picture('bmp', bmpSize(head));
  if (isSvg(head)) return { kind: 'svg' };
  return { kind: 'unknown' };
}
