// Faces drawn from 32-bit random values without modulo bias: values from the largest multiple
// of the die size up are drawn again.
import type { DieSource } from './rollTypes';

const RANGE = 2 ** 32;
/** 1 KiB of random values per call, so even a 100-die roll usually needs one call. */
const BUFFERED_VALUES = 256;

/** A die source fed by any generator of 32-bit unsigned values. */
export function createDieSource(next: () => number): DieSource {
  return {
    face(sides: number): number {
      if (!Number.isInteger(sides) || sides < 1) {
        throw new Error(`A die needs a whole number of sides, got ${sides}`);
      }
      // Above 2^32 sides no value lies below the bound and the draw would never end.
      if (sides > RANGE) throw new Error(`A die can have at most ${RANGE} sides, got ${sides}`);
      const bound = RANGE - (RANGE % sides);
      let value = next();
      while (value >= bound) value = next();
      return (value % sides) + 1;
    },
  };
}

/** 32-bit values taken from a buffer that `fill` refills when it runs out. */
export function bufferedGenerator(
  fill: (values: Uint32Array<ArrayBuffer>) => void,
  size = BUFFERED_VALUES,
): () => number {
  const values = new Uint32Array(size);
  let used = size;
  return () => {
    if (used === size) {
      fill(values);
      used = 0;
    }
    return values[used++] as number;
  };
}

/** The platform's cryptographic generator, buffered. */
export function cryptoGenerator(): () => number {
  return bufferedGenerator((values) => {
    crypto.getRandomValues(values);
  });
}

let interfaceSource: DieSource | undefined;

/** The one source the interface rolls with. */
export function defaultDieSource(): DieSource {
  interfaceSource ??= createDieSource(cryptoGenerator());
  return interfaceSource;
}
