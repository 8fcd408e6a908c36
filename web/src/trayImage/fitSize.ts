// Scaling a picture down so that its longer side fits, keeping its shape.
import { MAX_SIDE } from './limits';

export interface PictureSize {
  readonly width: number;
  readonly height: number;
}

/** The size of a `size` picture shrunk (never grown) to at most `side` on its longer side. */
export function fitSize(size: PictureSize, side = MAX_SIDE): PictureSize {
  const scale = Math.min(1, side / Math.max(size.width, size.height));
  return {
    width: Math.max(1, Math.round(size.width * scale)),
    height: Math.max(1, Math.round(size.height * scale)),
  };
}
