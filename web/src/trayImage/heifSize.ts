// A HEIF or AVIF picture's shown size: the largest image spatial extent among the metadata's
// item properties, turned by the last rotation property found there.
import { u32be } from './bytes';
import type { ByteWindow } from './byteWindow';
import type { PictureSize } from './fitSize';
import type { ShownSize } from './jpegSize';
import { MAX_HEIF_META_BYTES } from './limits';

interface Box {
  type: string;
  /** Where the box's content starts and where the box ends, in the array walked. */
  content: number;
  end: number;
}

function boxType(bytes: Uint8Array, at: number): string {
  return String.fromCharCode(...bytes.subarray(at, at + 4));
}

/** The boxes of `bytes` between `start` and `end`, up to the first that does not fit. */
function* boxesWithin(bytes: Uint8Array, start: number, end: number): Generator<Box> {
  let offset = start;
  while (offset < end) {
    if (offset + 8 > end) return;
    const size32 = u32be(bytes, offset)!;
    let header = 8;
    let size: number;
    if (size32 === 1) {
      if (offset + 16 > end) return;
      size = u32be(bytes, offset + 8)! * 2 ** 32 + u32be(bytes, offset + 12)!;
      header = 16;
    } else {
      size = size32 === 0 ? end - offset : size32;
    }
    if (size < header || offset + size > end) return;
    yield { type: boxType(bytes, offset + 4), content: offset + header, end: offset + size };
    offset += size;
  }
}

function sizeFromMeta(meta: Uint8Array, content: number): ShownSize | null {
  let best: PictureSize | null = null;
  let rotation = 0;
  // The meta box is a full box: its version and flags come first.
  for (const properties of boxesWithin(meta, content + 4, meta.length)) {
    if (properties.type !== 'iprp') continue;
    for (const container of boxesWithin(meta, properties.content, properties.end)) {
      if (container.type !== 'ipco') continue;
      for (const property of boxesWithin(meta, container.content, container.end)) {
        if (property.type === 'ispe' && property.end - property.content >= 12) {
          const width = u32be(meta, property.content + 4)!;
          const height = u32be(meta, property.content + 8)!;
          if (best === null || width * height > best.width * best.height) best = { width, height };
        } else if (property.type === 'irot' && property.end > property.content) {
          rotation = meta[property.content]! & 3;
        }
      }
    }
  }
  if (best === null) return null;
  const turned = rotation === 1 || rotation === 3;
  return turned ? { width: best.height, height: best.width, turned } : { ...best, turned };
}

/** Null when the boxes are broken, the metadata is missing or too large, or it holds no size. */
export async function heifSize(file: ByteWindow, fileSize: number): Promise<ShownSize | null> {
  let offset = 0;
  while (offset < fileSize) {
    const head = await file.read(offset, 8);
    if (head === null) return null;
    const size32 = u32be(head, 0)!;
    let header = 8;
    let size: number;
    if (size32 === 1) {
      const large = await file.read(offset + 8, 8);
      if (large === null) return null;
      size = u32be(large, 0)! * 2 ** 32 + u32be(large, 4)!;
      header = 16;
    } else {
      size = size32 === 0 ? fileSize - offset : size32;
    }
    if (size < header || offset + size > fileSize) return null;
    if (boxType(head, 4) === 'meta') {
      if (size > MAX_HEIF_META_BYTES) return null;
      const meta = await file.read(offset, size);
      return meta === null ? null : sizeFromMeta(meta.slice(), header);
    }
    offset += size;
  }
  return null;
}
