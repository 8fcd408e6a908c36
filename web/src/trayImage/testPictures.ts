// Picture files for the tests: real 1×1 files of each format, and headers built byte by byte
// for the cases a real file would need megabytes (or a camera) to show.

function fromBase64(text: string): Uint8Array<ArrayBuffer> {
  return Uint8Array.from(atob(text), (c) => c.charCodeAt(0));
}

/** One blue pixel in each format, as an image tool writes it. */
export const ONE_PIXEL = {
  png: fromBase64(
    'iVBORw0KGgoAAAANSUhEUgAAAAEAAAABAQMAAAAl21bKAAAAA1BMVEUzZswgIiSpAAAACklEQVQI12NgAAAAAgAB4iG8MwAAAABJRU5ErkJggg==',
  ),
  jpeg: fromBase64(
    '/9j/4AAQSkZJRgABAQAAAQABAAD/2wBDAAMCAgICAgMCAgIDAwMDBAYEBAQEBAgGBgUGCQgKCgkICQkKDA8MCgsOCwkJDRENDg8QEBEQCgwSExIQEw8QEBD/2wBDAQMDAwQDBAgEBAgQCwkLEBAQEBAQEBAQEBAQEBAQEBAQEBAQEBAQEBAQEBAQEBAQEBAQEBAQEBAQEBAQEBAQEBD/wAARCAABAAEDAREAAhEBAxEB/8QAFAABAAAAAAAAAAAAAAAAAAAAB//EABQQAQAAAAAAAAAAAAAAAAAAAAD/xAAVAQEBAAAAAAAAAAAAAAAAAAAHCP/EABQRAQAAAAAAAAAAAAAAAAAAAAD/2gAMAwEAAhEDEQA/AC9UAkf/2Q==',
  ),
  gif: fromBase64('R0lGODlhAQABAPAAADNmzAAAACH5BAAAAAAALAAAAAABAAEAAAICRAEAOw=='),
  webp: fromBase64('UklGRjYAAABXRUJQVlA4ICoAAADQAQCdASoBAAEAAgA0JaACdLoB+AADsAD+7L2P/PTNeYP8nP+3Jl5tsAA='),
  webpLossless: fromBase64('UklGRh4AAABXRUJQVlA4TBEAAAAvAAAAAAdQs86Uuf+BiOh/AAA='),
  avif: fromBase64(
    'AAAAHGZ0eXBhdmlmAAAAAGF2aWZtaWYxbWlhZgAAAOptZXRhAAAAAAAAACFoZGxyAAAAAAAAAABwaWN0AAAAAAAAAAAAAAAAAAAAAA5waXRtAAAAAAABAAAAImlsb2MAAAAAREAAAQABAAAAAAEOAAEAAAAAAAAAGwAAACNpaW5mAAAAAAABAAAAFWluZmUCAAAAAAEAAGF2MDEAAAAAamlwcnAAAABLaXBjbwAAABNjb2xybmNseAACAAIABoAAAAAMYXYxQ4EADAAAAAAUaXNwZQAAAAAAAAABAAAAAQAAABBwaXhpAAAAAAMICAgAAAAXaXBtYQAAAAAAAAABAAEEgYIDhAAAACNtZGF0EgAKBRgABgQgMhAYAAooooQAALASU7RE4mOA',
  ),
  bmp: fromBase64('Qk06AAAAAAAAADYAAAAoAAAAAQAAAAEAAAABABgAAAAAAAQAAAAAAAAAAAAAAAAAAAAAAAAAzGYzAA=='),
} as const;

export function ascii(text: string): number[] {
  return [...text].map((c) => c.charCodeAt(0));
}

export function be16(n: number): number[] {
  return [(n >>> 8) & 0xff, n & 0xff];
}

export function le16(n: number): number[] {
  return [n & 0xff, (n >>> 8) & 0xff];
}

export function be32(n: number): number[] {
  return [(n >>> 24) & 0xff, (n >>> 16) & 0xff, (n >>> 8) & 0xff, n & 0xff];
}

export function le32(n: number): number[] {
  return [n & 0xff, (n >>> 8) & 0xff, (n >>> 16) & 0xff, (n >>> 24) & 0xff];
}

export function bytes(...parts: (number | readonly number[] | Uint8Array)[]): Uint8Array<ArrayBuffer> {
  return Uint8Array.from(parts.flatMap((part) => (typeof part === 'number' ? [part] : [...part])));
}

/** A PNG's signature and header chunk alone: what a picture of any size starts with. */
export function pngHeader(width: number, height: number): Uint8Array<ArrayBuffer> {
  return bytes(
    [137, ...ascii('PNG'), 13, 10, 26, 10],
    be32(13),
    ascii('IHDR'),
    be32(width),
    be32(height),
    [8, 6, 0, 0, 0],
  );
}

/** An APP1 segment's content: an Exif block whose first directory records `orientation`. */
export function exifBlock(orientation: number, little = false): Uint8Array<ArrayBuffer> {
  const u16 = little ? le16 : be16;
  const u32 = little ? le32 : be32;
  const entry = [...u16(274), ...u16(3), ...u32(1), ...u16(orientation), 0, 0];
  return bytes(ascii('Exif'), [0, 0], ascii(little ? 'II' : 'MM'), u16(42), u32(8), u16(1), entry, u32(0));
}

function segment(marker: number, content: Uint8Array | readonly number[]): number[] {
  return [0xff, marker, ...be16(content.length + 2), ...content];
}

/** Segments after the start of image, in order: [marker, content]. */
export function jpegOf(
  segments: readonly (readonly [number, Uint8Array | readonly number[]])[],
): Uint8Array<ArrayBuffer> {
  return bytes([0xff, 0xd8], ...segments.map(([marker, content]) => segment(marker, content)), [0xff, 0xd9]);
}

/** A frame header's content for a `width` × `height` picture of three components. */
export function frame(width: number, height: number): number[] {
  return [8, ...be16(height), ...be16(width), 3, 1, 0x22, 0, 2, 0x11, 1, 3, 0x11, 1];
}

/** `jpeg` (a whole file) with an Exif segment recording `orientation` right after its start. */
export function withOrientation(jpeg: Uint8Array, orientation: number): Uint8Array<ArrayBuffer> {
  return bytes(jpeg.subarray(0, 2), segment(0xe1, exifBlock(orientation)), jpeg.subarray(2));
}

/** An ISO box: size, type, content. */
export function box(type: string, ...content: (number | readonly number[] | Uint8Array)[]): Uint8Array<ArrayBuffer> {
  const body = bytes(...content);
  return bytes(be32(body.length + 8), ascii(type), body);
}

export function ispe(width: number, height: number): Uint8Array<ArrayBuffer> {
  return box('ispe', be32(0), be32(width), be32(height));
}

/** A HEIF file's boxes up to its metadata, holding `properties` as the item properties. */
export function heif(...properties: Uint8Array[]): Uint8Array<ArrayBuffer> {
  const ftyp = box('ftyp', ascii('heic'), be32(0), ascii('mif1heic'));
  const meta = box(
    'meta',
    be32(0),
    box('hdlr', be32(0), be32(0), ascii('pict'), new Uint8Array(13)),
    box('iprp', box('ipco', ...properties)),
  );
  return bytes(ftyp, meta, box('mdat', [1, 2, 3, 4]));
}

/** The start of a WebP file whose first chunk is `chunk`, for a `width` × `height` picture. */
export function webpHeader(chunk: 'VP8L' | 'VP8X', width: number, height: number): Uint8Array<ArrayBuffer> {
  if (chunk === 'VP8L') {
    const bits = (width - 1) | ((height - 1) << 14);
    return bytes(ascii('RIFF'), le32(30), ascii('WEBPVP8L'), le32(10), [0x2f], le32(bits), [0, 0, 0, 0, 0]);
  }
  const w = width - 1;
  const h = height - 1;
  return bytes(
    ascii('RIFF'),
    le32(30),
    ascii('WEBPVP8X'),
    le32(10),
    le32(0),
    [w & 0xff, (w >> 8) & 0xff, w >> 16],
    [h & 0xff, (h >> 8) & 0xff, h >> 16],
  );
}

/** A BMP's file header and an information header of `headerSize` bytes. */
export function bmpHeader(headerSize: number, width: number, height: number): Uint8Array<ArrayBuffer> {
  const dimensions = headerSize === 12 ? [...le16(width), ...le16(height)] : [...le32(width), ...le32(height)];
  return bytes(ascii('BM'), le32(0), le32(0), le32(54), le32(headerSize), dimensions, new Uint8Array(16));
}

export function text(content: string): Uint8Array<ArrayBuffer> {
  return new TextEncoder().encode(content);
}
