import { describe, expect, it } from 'vitest';
import { encodeTrayImage, type Picture, type PicturePlatform } from './encodeTrayImage';
import { fitSize, type PictureSize } from './fitSize';
import { IMAGE_MESSAGES, MAX_FILE_BYTES } from './limits';
import {
  ascii,
  bmpHeader,
  bytes,
  exifBlock,
  frame,
  heif,
  ispe,
  jpegOf,
  le16,
  ONE_PIXEL,
  pngHeader,
  text,
  webpHeader,
} from './testPictures';

const JPEG_OUT = bytes([0xff, 0xd8, 0xff, 0xe0], ascii('encoded'));

interface Script {
  natural?: PictureSize | 'fails';
  /** The decoded size; by default the size asked for. */
  decoded?: PictureSize | 'fails';
  encoded?: Uint8Array | null;
}

/** A platform that writes down what it is asked to do. */
function platform(script: Script = {}): PicturePlatform & { log: string[] } {
  const log: string[] = [];
  return {
    log,
    async naturalSize() {
      log.push('natural size');
      if (script.natural === 'fails' || script.natural === undefined) throw new Error('no size');
      return script.natural;
    },
    async decode(_, size, turned) {
      log.push(`decode ${size.width}×${size.height}${turned ? ' turned' : ''}`);
      if (script.decoded === 'fails') throw new Error('broken');
      const { width, height } = script.decoded ?? size;
      return { width, height, close: () => log.push('release') } satisfies Picture;
    },
    async encodeJpeg(_, size, quality) {
      log.push(`encode ${size.width}×${size.height} at ${quality}`);
      return script.encoded === undefined ? JPEG_OUT : script.encoded;
    },
  };
}

const photo = (width: number, height: number, orientation = 1) =>
  jpegOf([
    [0xe1, exifBlock(orientation)],
    [0xc0, frame(width, height)],
  ]);

describe('fitSize', () => {
  it.each([
    [3000, 2000, 1024, 683],
    [2000, 3000, 683, 1024],
    [1024, 1024, 1024, 1024],
    [800, 600, 800, 600], // never grown
    [100_000, 10, 1024, 1], // at least one pixel
  ])('%i×%i fits as %i×%i', (width, height, fitWidth, fitHeight) => {
    expect(fitSize({ width, height })).toEqual({ width: fitWidth, height: fitHeight });
  });
});

describe('encodeTrayImage', () => {
  it('decodes a turned photo straight at its upright stored size, encodes it and releases it', async () => {
    const pictures = platform();
    const encoded = await encodeTrayImage(new File([photo(3000, 2000, 6)], 'photo.jpg'), pictures);
    expect(encoded).toEqual({ ok: true, jpeg: JPEG_OUT });
    expect(pictures.log).toEqual(['decode 683×1024 turned', 'encode 683×1024 at 0.85', 'release']);
  });

  it('fits the decoded picture again when the decoder gives another size', async () => {
    const pictures = platform({ decoded: { width: 2048, height: 1024 } });
    await encodeTrayImage(new File([ONE_PIXEL.png], 'one.png'), pictures);
    expect(pictures.log).toEqual(['decode 1×1', 'encode 1024×512 at 0.85', 'release']);
  });

  it.each<[string, File, string]>([
    ['a 60-megapixel PNG header', new File([pngHeader(10_000, 6_000)], 'big.png'), IMAGE_MESSAGES.tooManyPixels],
    [
      'a 16384² lossless WebP',
      new File([webpHeader('VP8L', 16_384, 16_384)], 'big.webp'),
      IMAGE_MESSAGES.tooManyPixels,
    ],
    [
      'an SVG named .png',
      new File([text('<svg viewBox="0 0 1 1"/>')], 'drawing.png', { type: 'image/png' }),
      IMAGE_MESSAGES.svg,
    ],
    ['PNG bytes of the SVG type', new File([ONE_PIXEL.png], 'x.svg', { type: 'image/svg+xml' }), IMAGE_MESSAGES.svg],
    ['text', new File([text('hello')], 'notes.txt', { type: 'text/plain' }), IMAGE_MESSAGES.notAnImage],
    ['unknown bytes of no type', new File([bytes(1, 2, 3)], 'blob'), IMAGE_MESSAGES.notAnImage],
    ['a damaged PNG', new File([ONE_PIXEL.png.subarray(0, 20)], 'cut.png'), IMAGE_MESSAGES.unreadable],
    ['a JPEG whose scan comes first', new File([jpegOf([[0xda, [0, 0]]])], 'scan.jpg'), IMAGE_MESSAGES.unreadable],
  ])('refuses %s without decoding it', async (_, file, message) => {
    const pictures = platform();
    expect(await encodeTrayImage(file, pictures)).toEqual({ ok: false, message });
    expect(pictures.log).toEqual([]);
  });

  // 10,000 × 5,001 is 50,010,000 pixels: just over the limit, in every format that can say so.
  it.each<[string, Uint8Array]>([
    ['PNG', pngHeader(10_000, 5_001)],
    ['JPEG', photo(10_000, 5_001)],
    ['GIF', bytes(ascii('GIF89a'), le16(10_000), le16(5_001), [0, 0, 0])],
    ['WebP', webpHeader('VP8X', 10_000, 5_001)],
    ['HEIF', heif(ispe(512, 512), ispe(10_000, 5_001))],
    ['BMP', bmpHeader(40, 10_000, 5_001)],
  ])('refuses a %s of over 50 megapixels from its header, before any decoding', async (_, header) => {
    const pictures = platform();
    expect(await encodeTrayImage(new File([header.slice()], 'big'), pictures)).toEqual({
      ok: false,
      message: IMAGE_MESSAGES.tooManyPixels,
    });
    expect(pictures.log).toEqual([]);
  });

  it('takes 50,000,000 pixels exactly', async () => {
    const pictures = platform();
    expect((await encodeTrayImage(new File([pngHeader(10_000, 5_000)], 'edge.png'), pictures)).ok).toBe(true);
    expect(pictures.log[0]).toBe('decode 1024×512');
  });

  it('gives a truncated HEIF "couldn\'t be read" before decoding', async () => {
    const pictures = platform();
    const cut = heif(ispe(640, 480)).subarray(0, 60);
    expect(await encodeTrayImage(new File([cut.slice()], 'cut.heic'), pictures)).toEqual({
      ok: false,
      message: IMAGE_MESSAGES.unreadable,
    });
    expect(pictures.log).toEqual([]);
  });

  it('refuses a file over 10 MB before reading it', async () => {
    const reads: unknown[] = [];
    const huge = { size: MAX_FILE_BYTES + 1, type: 'image/png', slice: (...range: unknown[]) => reads.push(range) };
    const pictures = platform();
    expect(await encodeTrayImage(huge as unknown as Blob, pictures)).toEqual({
      ok: false,
      message: IMAGE_MESSAGES.tooBig,
    });
    expect([reads, pictures.log]).toEqual([[], []]);
  });

  it('takes a file of exactly 10 MB', async () => {
    const content = new Uint8Array(MAX_FILE_BYTES);
    content.set(ONE_PIXEL.gif);
    expect((await encodeTrayImage(new File([content], 'padded.gif'), platform())).ok).toBe(true);
  });

  it('reads a failure to read the file as unreadable', async () => {
    const failing = { size: 10, type: '', slice: () => ({ arrayBuffer: () => Promise.reject(new Error('gone')) }) };
    expect(await encodeTrayImage(failing as unknown as Blob, platform())).toEqual({
      ok: false,
      message: IMAGE_MESSAGES.unreadable,
    });
  });

  describe('a format only the platform knows', () => {
    const icon = () => new File([bytes(0, 0, 1, 0, 1, 0)], 'icon.ico', { type: 'image/x-icon' });

    it('keeps its shape: the natural size is fitted, not squashed to a square', async () => {
      const pictures = platform({ natural: { width: 2048, height: 512 } });
      expect((await encodeTrayImage(icon(), pictures)).ok).toBe(true);
      expect(pictures.log).toEqual(['natural size', 'decode 1024×256', 'encode 1024×256 at 0.85', 'release']);
    });

    it.each<[string, Script, string]>([
      ['over 50 megapixels', { natural: { width: 10_000, height: 6_000 } }, IMAGE_MESSAGES.tooManyPixels],
      ['without a size', { natural: 'fails' }, IMAGE_MESSAGES.unreadable],
      ['with a zero side', { natural: { width: 0, height: 10 } }, IMAGE_MESSAGES.unreadable],
    ])('is refused %s before decoding', async (_, script, message) => {
      const pictures = platform(script);
      expect(await encodeTrayImage(icon(), pictures)).toEqual({ ok: false, message });
      expect(pictures.log).toEqual(['natural size']);
    });
  });

  it.each<[string, Script, string[]]>([
    ['a failed decode', { decoded: 'fails' }, ['decode 1×1']],
    ['no drawing context', { encoded: null }, ['decode 1×1', 'encode 1×1 at 0.85', 'release']],
    ['three bytes only', { encoded: bytes(0xff, 0xd8, 0xff) }, ['decode 1×1', 'encode 1×1 at 0.85', 'release']],
    ['bytes that are no JPEG', { encoded: ONE_PIXEL.png }, ['decode 1×1', 'encode 1×1 at 0.85', 'release']],
  ])('gives "couldn\'t be read" for %s, releasing what was decoded', async (_, script, log) => {
    const pictures = platform(script);
    expect(await encodeTrayImage(new File([ONE_PIXEL.bmp], 'one.bmp'), pictures)).toEqual({
      ok: false,
      message: IMAGE_MESSAGES.unreadable,
    });
    expect(pictures.log).toEqual(log);
  });
});
