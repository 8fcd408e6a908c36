// What a chosen tray picture may be, and what the user is told when it is not.

/** Larger files are refused before a byte is read. */
export const MAX_FILE_BYTES = 10_485_760;
/** Width × height; larger pictures are refused before decoding. */
export const MAX_PIXELS = 50_000_000;
/** The stored picture's longer side, at most. */
export const MAX_SIDE = 1024;
export const JPEG_QUALITY = 0.85;
/** The format is recognised from this much of the file's start. */
export const HEAD_BYTES = 65_536;
/** A HEIF metadata box larger than this is not read. */
export const MAX_HEIF_META_BYTES = 4_194_304;

export const IMAGE_MESSAGES = {
  tooBig: 'That image is larger than 10 MB.',
  notAnImage: 'That file is not an image.',
  svg: "SVG drawings can't be used. Choose a photo or a PNG.",
  tooManyPixels: 'That image is too large. Choose one under 50 megapixels.',
  unreadable: "That image couldn't be read.",
  saveFailed: "Couldn't save the image.",
  removeFailed: "Couldn't remove the image.",
} as const;
