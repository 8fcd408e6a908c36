import { describe, expect, it } from 'vitest';
import type { ByteSource } from './byteWindow';
import { MAX_HEIF_META_BYTES } from './limits';
import { recognise, type Recognised } from './recognise';
import {
  ascii,
  be32,
  bmpHeader,
  box,
  bytes,
  exifBlock,
  frame,
  heif,
  ispe,
  jpegOf,
  ONE_PIXEL,
  pngHeader,
  text,
  webpHeader,
} from './testPictures';

const file = (content: Uint8Array) => new File([content.slice()], 'picture');
const sized = (format: string, width: number, height: number, turned = false): Recognised =>
  ({ kind: 'picture', format, size: { width, height, turned } }) as Recognised;
const damaged = (format: string): Recognised => ({ kind: 'picture', format, size: null }) as Recognised;

const xmp = bytes(ascii('http://ns.adobe.com/xap/1.0/'), 0, ascii('<x:xmpmeta/>'));

describe('recognise', () => {
  it.each<[string, Uint8Array, Recognised]>([
    ['a 1×1 PNG', ONE_PIXEL.png, sized('png', 1, 1)],
    ['a 1×1 JPEG', ONE_PIXEL.jpeg, sized('jpeg', 1, 1)],
    ['a 1×1 GIF', ONE_PIXEL.gif, sized('gif', 1, 1)],
    ['a 1×1 lossy WebP', ONE_PIXEL.webp, sized('webp', 1, 1)],
    ['a 1×1 lossless WebP', ONE_PIXEL.webpLossless, sized('webp', 1, 1)],
    ['a 1×1 AVIF', ONE_PIXEL.avif, sized('heif', 1, 1)],
    ['a 1×1 BMP', ONE_PIXEL.bmp, sized('bmp', 1, 1)],
    ['a 60-megapixel PNG header alone', pngHeader(10_000, 6_000), sized('png', 10_000, 6_000)],
    [
      'a PNG without its header chunk',
      bytes(ONE_PIXEL.png.subarray(0, 12), ascii('IDAT'), new Uint8Array(12)),
      damaged('png'),
    ],
    ['a PNG cut inside its header', pngHeader(5, 5).subarray(0, 23), damaged('png')],
    ['a GIF of zero width', bytes(ascii('GIF87a'), [0, 0, 5, 0]), damaged('gif')],
    ['a GIF cut before its height', bytes(ascii('GIF89a'), [5, 0, 5]), damaged('gif')],
    ['a lossless WebP at the 14-bit maximum', webpHeader('VP8L', 16_384, 16_384), sized('webp', 16_384, 16_384)],
    ['an extended WebP', webpHeader('VP8X', 4_000, 3_000), sized('webp', 4_000, 3_000)],
    [
      'a lossless WebP without its signature byte',
      bytes(webpHeader('VP8L', 9, 9).subarray(0, 20), 0, new Uint8Array(9)),
      damaged('webp'),
    ],
    ['a WebP of another chunk', bytes(ascii('RIFF'), be32(0), ascii('WEBPALPH'), new Uint8Array(20)), damaged('webp')],
    ['an old BMP', bmpHeader(12, 300, 200), sized('bmp', 300, 200)],
    ['a bottom-up BMP', bmpHeader(40, 640, 480), sized('bmp', 640, 480)],
    ['a top-down BMP (negative height)', bmpHeader(124, 640, -480), sized('bmp', 640, 480)],
    ['BM without a known header: not a picture', bmpHeader(20, 5, 5), { kind: 'unknown' }],
    ['an SVG drawing', text('<svg xmlns="http://www.w3.org/2000/svg"/>'), { kind: 'svg' }],
    [
      'an SVG after a mark, space and a declaration',
      text('\uFEFF \n<?xml version="1.0"?>\n<SVG\tviewBox="0 0 1 1">'),
      { kind: 'svg' },
    ],
    ['markup without an svg element', text('<html><svgfoo></html>'), { kind: 'unknown' }],
    ['an svg element not at the start', text('hello <svg>'), { kind: 'unknown' }],
    ['plain text', text('just words'), { kind: 'unknown' }],
    ['an empty file', new Uint8Array(), { kind: 'unknown' }],
  ])('%s', async (_, content, expected) => {
    expect(await recognise(file(content))).toEqual(expected);
  });
});

describe('the JPEG marker walk', () => {
  const exif = (orientation: number, little = false) => [0xe1, exifBlock(orientation, little)] as const;
  const sof = (marker: number, width: number, height: number) => [marker, frame(width, height)] as const;

  it.each<[string, Uint8Array, Recognised]>([
    [
      'a 3000×2000 photo turned by orientation 6 is 2000 wide',
      jpegOf([exif(6), sof(0xc0, 3000, 2000)]),
      sized('jpeg', 2000, 3000, true),
    ],
    ['orientation 8, little-endian', jpegOf([exif(8, true), sof(0xc0, 3000, 2000)]), sized('jpeg', 2000, 3000, true)],
    ['orientation 3 keeps the sides', jpegOf([exif(3), sof(0xc0, 3000, 2000)]), sized('jpeg', 3000, 2000)],
    [
      'an XMP block after the Exif one keeps its orientation',
      jpegOf([exif(6), [0xe1, xmp], sof(0xc0, 30, 20)]),
      sized('jpeg', 20, 30, true),
    ],
    ['a progressive frame is measured alike', jpegOf([exif(5), sof(0xc2, 640, 480)]), sized('jpeg', 480, 640, true)],
    ['Huffman tables are no frame', jpegOf([[0xc4, [0, 1, 2]], sof(0xc1, 7, 9)]), sized('jpeg', 7, 9)],
    ['a scan before any frame is unreadable', jpegOf([[0xda, [0, 0]], sof(0xc0, 7, 9)]), damaged('jpeg')],
    ['an end of image before any frame is unreadable', jpegOf([[0xe0, ascii('JFIF')]]), damaged('jpeg')],
    ['a length below 2 is unreadable', bytes([0xff, 0xd8, 0xff, 0xe0, 0, 1], sof(0xc0, 7, 9).flat()), damaged('jpeg')],
    ['a frame header cut short is unreadable', bytes([0xff, 0xd8, 0xff, 0xc0, 0, 17, 8, 0]), damaged('jpeg')],
    [
      'fill bytes and stand-alone markers are stepped over',
      bytes([0xff, 0xd8, 0xff, 0xff, 0xff, 0x01, 0xff, 0xd3], jpegOf([sof(0xc0, 5, 6)]).subarray(2)),
      sized('jpeg', 5, 6),
    ],
    [
      'a byte other than FF where a marker must be is unreadable',
      bytes([0xff, 0xd8, 0xff, 0xe0, 0, 4, 0, 0, 0x00, 0xc0], frame(5, 6)),
      damaged('jpeg'),
    ],
  ])('%s', async (_, content, expected) => {
    expect(await recognise(file(content))).toEqual(expected);
  });

  it('finds a frame header beyond the first 64 KiB', async () => {
    const padding = new Uint8Array(40_000);
    const content = jpegOf([[0xe2, padding], [0xe2, padding], exif(6), sof(0xc0, 120, 80)]);
    expect(await recognise(file(content))).toEqual(sized('jpeg', 80, 120, true));
  });
});

describe('the HEIF box walk', () => {
  const irot = (turns: number) => box('irot', [turns]);

  it.each<[string, Uint8Array, Recognised]>([
    ['the largest extent wins', heif(ispe(512, 512), ispe(4032, 3024), ispe(4032, 3024)), sized('heif', 4032, 3024)],
    ['the first of equal extents wins', heif(ispe(300, 200), ispe(200, 300)), sized('heif', 300, 200)],
    ['a quarter turn swaps the sides', heif(ispe(4032, 3024), irot(1)), sized('heif', 3024, 4032, true)],
    ['the last rotation counts', heif(irot(1), ispe(40, 30), irot(2)), sized('heif', 40, 30)],
    [
      'an extent shorter than 12 bytes counts for nothing',
      heif(box('ispe', be32(0), be32(9)), ispe(8, 6)),
      sized('heif', 8, 6),
    ],
    ['no extent is unreadable', heif(irot(1)), damaged('heif')],
    ['a zero extent alone is unreadable', heif(ispe(0, 10)), damaged('heif')],
    ['a broken box ends its own level only', heif(ispe(64, 48), bytes(be32(99), ascii('ispe'))), sized('heif', 64, 48)],
  ])('%s', async (_, content, expected) => {
    expect(await recognise(file(content))).toEqual(expected);
  });

  it.each<[string, Uint8Array]>([
    ['a truncated file', heif(ispe(64, 48)).subarray(0, 60)],
    ['no metadata', bytes(box('ftyp', ascii('avif'), be32(0)), box('mdat', [1]))],
    ['a box smaller than its header', bytes(box('ftyp', ascii('heic'), be32(0)), be32(4), ascii('meta'))],
    ['a trailing stub after the file type', bytes(box('ftyp', ascii('mif1'), be32(0)), [0, 0, 0])],
  ])('%s is unreadable', async (_, content) => {
    expect(await recognise(file(content))).toEqual(damaged('heif'));
  });

  it('walks 64-bit and to-the-end box sizes', async () => {
    const ftyp = box('ftyp', ascii('heic'), be32(0));
    const large = bytes(be32(1), ascii('free'), be32(0), be32(20), [1, 2, 3, 4]);
    const meta = box('meta', be32(0), box('iprp', box('ipco', ispe(10, 20))));
    const toEnd = bytes(be32(0), ascii('meta'), meta.subarray(8));
    expect(await recognise(file(bytes(ftyp, large, meta)))).toEqual(sized('heif', 10, 20));
    expect(await recognise(file(bytes(ftyp, toEnd)))).toEqual(sized('heif', 10, 20));
  });

  /** A file of `size` bytes: `start`, then zeros; it records every read. */
  function sparse(size: number, start: Uint8Array): ByteSource & { reads: number[] } {
    const reads: number[] = [];
    return {
      size,
      reads,
      slice(from, to) {
        reads.push(to - from);
        const part = new Uint8Array(to - from);
        part.set(start.subarray(from, to));
        return { arrayBuffer: async () => part.buffer };
      },
    };
  }

  it('reads a metadata box of 4 MiB whole, and refuses a larger one unread', async () => {
    const ftyp = box('ftyp', ascii('heic'), be32(0));
    const metaOf = (size: number) =>
      bytes(be32(size), ascii('meta'), be32(0), box('iprp', box('ipco', ispe(3000, 2000))));
    const fits = sparse(ftyp.length + MAX_HEIF_META_BYTES, bytes(ftyp, metaOf(MAX_HEIF_META_BYTES)));
    expect(await recognise(fits)).toEqual(sized('heif', 3000, 2000));
    expect(Math.max(...fits.reads)).toBe(MAX_HEIF_META_BYTES);

    const over = sparse(ftyp.length + MAX_HEIF_META_BYTES + 1, bytes(ftyp, metaOf(MAX_HEIF_META_BYTES + 1)));
    expect(await recognise(over)).toEqual(damaged('heif'));
    expect(Math.max(...over.reads)).toBeLessThan(MAX_HEIF_META_BYTES);
  });
});
