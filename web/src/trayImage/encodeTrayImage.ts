// Turns any chosen picture into the JPEG the tray keeps: limits first, from the bytes alone, then
// one decode straight to the stored size, then the encode.
import { fitSize, type PictureSize } from './fitSize';
import { IMAGE_MESSAGES, JPEG_QUALITY, MAX_FILE_BYTES, MAX_PIXELS } from './limits';
import { recognise, type Recognised } from './recognise';

/** A decoded picture, held until it is released. */
export interface Picture extends PictureSize {
  close(): void;
}

/** What the platform's image machinery does for the pipeline. */
export interface PicturePlatform<P extends Picture = Picture> {
  /** The picture's size as the platform's decoder sees it, without decoding its pixels. */
  naturalSize(file: Blob): Promise<PictureSize>;
  /**
   * Decodes at `size`, upright: with the orientation the picture records applied. `turned`: that
   * orientation swaps the stored picture's sides.
   */
  decode(file: Blob, size: PictureSize, turned: boolean): Promise<P>;
  /** Draws the picture at `size` and encodes that as JPEG; null when there is nothing to draw on. */
  encodeJpeg(picture: P, size: PictureSize, quality: number): Promise<Uint8Array | null>;
}

export type Encoded = { ok: true; jpeg: Uint8Array } | { ok: false; message: string };

class Refused extends Error {}

function refuse(message: string): never {
  throw new Refused(message);
}

interface Target {
  size: PictureSize;
  turned: boolean;
}

async function target(file: Blob, platform: PicturePlatform): Promise<Target> {
  let recognised: Recognised;
  try {
    recognised = await recognise(file);
  } catch {
    refuse(IMAGE_MESSAGES.unreadable);
  }
  if (recognised.kind === 'svg' || file.type === 'image/svg+xml') refuse(IMAGE_MESSAGES.svg);
  let size: PictureSize;
  let turned = false;
  if (recognised.kind === 'unknown') {
    if (!file.type.startsWith('image/')) refuse(IMAGE_MESSAGES.notAnImage);
    // A format only the platform knows: its size comes from the platform, so that the limit holds
    // and the picture keeps its shape.
    try {
      size = await platform.naturalSize(file);
    } catch {
      refuse(IMAGE_MESSAGES.unreadable);
    }
    if (!(size.width > 0 && size.height > 0)) refuse(IMAGE_MESSAGES.unreadable);
  } else {
    const shown = recognised.size ?? refuse(IMAGE_MESSAGES.unreadable);
    size = shown;
    turned = shown.turned;
  }
  if (size.width * size.height > MAX_PIXELS) refuse(IMAGE_MESSAGES.tooManyPixels);
  return { size: fitSize(size), turned };
}

async function draw<P extends Picture>(
  file: Blob,
  { size, turned }: Target,
  platform: PicturePlatform<P>,
): Promise<Uint8Array> {
  let picture: P;
  try {
    picture = await platform.decode(file, size, turned);
  } catch {
    refuse(IMAGE_MESSAGES.unreadable);
  }
  try {
    const jpeg = await platform.encodeJpeg(picture, fitSize(picture), JPEG_QUALITY);
    if (jpeg === null || jpeg.length <= 3 || jpeg[0] !== 0xff || jpeg[1] !== 0xd8 || jpeg[2] !== 0xff) {
      refuse(IMAGE_MESSAGES.unreadable);
    }
    return jpeg;
  } finally {
    picture.close();
  }
}

export async function encodeTrayImage<P extends Picture>(file: Blob, platform: PicturePlatform<P>): Promise<Encoded> {
  try {
    if (file.size > MAX_FILE_BYTES) refuse(IMAGE_MESSAGES.tooBig);
    return { ok: true, jpeg: await draw(file, await target(file, platform), platform) };
  } catch (error) {
    return { ok: false, message: error instanceof Refused ? error.message : IMAGE_MESSAGES.unreadable };
  }
}
