// The web engine's own image machinery behind the picture pipeline.
import type { PictureSize } from './fitSize';
import type { PicturePlatform } from './encodeTrayImage';

function loadedImage(url: string): Promise<HTMLImageElement> {
  return new Promise((resolve, reject) => {
    const image = new Image();
    image.onload = () => resolve(image);
    image.onerror = () => reject(new Error('the picture could not be loaded'));
    image.src = url;
  });
}

async function decode(file: Blob, size: PictureSize, turned: boolean): Promise<ImageBitmap> {
  const options: ImageBitmapOptions = {
    resizeWidth: size.width,
    resizeHeight: size.height,
    resizeQuality: 'high',
    imageOrientation: 'from-image',
  };
  try {
    return await createImageBitmap(file, options);
  } catch (error) {
    // Engines older than the "from-image" value refuse it as a type error. They always apply the
    // picture's own orientation, but after resizing it as stored: they are given the stored sides.
    if (!(error instanceof TypeError)) throw error;
    const stored = turned ? { width: size.height, height: size.width } : size;
    return createImageBitmap(file, {
      resizeWidth: stored.width,
      resizeHeight: stored.height,
      resizeQuality: 'high',
    });
  }
}

export const browserPictures: PicturePlatform<ImageBitmap> = {
  async naturalSize(file) {
    // An image element learns the size from the header; its pixels are decoded only to be drawn.
    const url = URL.createObjectURL(file);
    try {
      const image = await loadedImage(url);
      return { width: image.naturalWidth, height: image.naturalHeight };
    } finally {
      URL.revokeObjectURL(url);
    }
  },

  decode,

  async encodeJpeg(picture, size, quality) {
    const canvas = document.createElement('canvas');
    canvas.width = size.width;
    canvas.height = size.height;
    const context = canvas.getContext('2d');
    if (!context) return null;
    context.imageSmoothingQuality = 'high';
    context.drawImage(picture, 0, 0, size.width, size.height);
    const blob = await new Promise<Blob | null>((resolve) => canvas.toBlob(resolve, 'image/jpeg', quality));
    // Release the canvas's pixels at once rather than when it is collected.
    canvas.width = 0;
    canvas.height = 0;
    return blob ? new Uint8Array(await blob.arrayBuffer()) : null;
  },
};
