// A JPEG's shown size from its markers: the frame header's size, turned by its Exif orientation.
import { u16be } from './bytes';
import type { ByteWindow } from './byteWindow';
import { exifOrientation, isExifSegment, swapsSides } from './exifOrientation';
import type { PictureSize } from './fitSize';

/** A shown size; `turned` when the recorded orientation swaps the stored picture's sides. */
export interface ShownSize extends PictureSize {
  turned: boolean;
}

const FILL = 0xff;
const APP1 = 0xe1;
const END_OF_IMAGE = 0xd9;
const START_OF_SCAN = 0xda;

function standsAlone(marker: number): boolean {
  return marker === 0x01 || (marker >= 0xd0 && marker <= 0xd7);
}

function isFrameHeader(marker: number): boolean {
  return marker >= 0xc0 && marker <= 0xcf && marker !== 0xc4 && marker !== 0xc8 && marker !== 0xcc;
}

/** Null when the markers do not lead to a frame header. */
export async function jpegSize(file: ByteWindow): Promise<ShownSize | null> {
  let offset = 2;
  let orientation = 1;
  for (;;) {
    const head = await file.read(offset, 4);
    if (head === null || head[0] !== FILL) return null;
    const marker = head[1]!;
    if (marker === FILL) {
      offset += 1;
      continue;
    }
    if (standsAlone(marker)) {
      offset += 2;
      continue;
    }
    if (marker === END_OF_IMAGE || marker === START_OF_SCAN) return null;
    const length = u16be(head, 2)!;
    if (length < 2) return null;
    if (isFrameHeader(marker)) {
      const frame = await file.read(offset, 9);
      if (frame === null) return null;
      const height = u16be(frame, 5)!;
      const width = u16be(frame, 7)!;
      return swapsSides(orientation)
        ? { width: height, height: width, turned: true }
        : { width, height, turned: false };
    }
    if (marker === APP1) {
      const segment = await file.read(offset + 4, length - 2);
      // Only an Exif block speaks of orientation; an XMP block after it must not undo it.
      if (segment !== null && isExifSegment(segment)) orientation = exifOrientation(segment);
    }
    offset += 2 + length;
  }
}
