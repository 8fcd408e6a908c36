// The orientation a camera records in a JPEG's Exif segment (1: as stored).
import { hasTag, u16be, u16le, u32be, u32le } from './bytes';

const ORIENTATION_TAG = 274;

/** Whether an APP1 segment's content is an Exif block (not, for example, XMP). */
export function isExifSegment(segment: Uint8Array): boolean {
  return hasTag(segment, 0, 'Exif') && segment[4] === 0 && segment[5] === 0;
}

/** From an APP1 segment's content (after its length); any read past its end gives 1. */
export function exifOrientation(segment: Uint8Array): number {
  if (segment.length < 14 || !isExifSegment(segment)) return 1;
  const little = hasTag(segment, 6, 'II');
  const u16 = little ? u16le : u16be;
  const u32 = little ? u32le : u32be;
  const first = u32(segment, 10);
  if (first === undefined) return 1;
  const directory = 6 + first;
  const count = u16(segment, directory);
  if (count === undefined) return 1;
  for (let k = 0; k < count; k++) {
    const entry = directory + 2 + 12 * k;
    const tag = u16(segment, entry);
    if (tag === undefined) return 1;
    if (tag === ORIENTATION_TAG) return u16(segment, entry + 8) ?? 1;
  }
  return 1;
}

/** Orientations 5 to 8 turn the picture a quarter: its shown width is its stored height. */
export function swapsSides(orientation: number): boolean {
  return orientation >= 5 && orientation <= 8;
}
