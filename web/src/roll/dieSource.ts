// Faces drawn from 32-bit random values without modulo bias: values from the largest multiple
// of the die size up are drawn again.
import type { DieSource } from './rollTypes';

const RANGE = 2 ** 32;
/** 16 KiB of random values per call: the platform's call costs far more than its bytes. */
const BUFFERED_VALUES = 4096;

/** A die source fed by any generator of 32-bit unsigned values. */
export function createDieSource(next: () => number): DieSource {
  // The bound of the last die size asked for: a roll asks for one size many times in a row.
  let lastSides = Number.NaN;
  let lastBound = 0;
  return {
    face(sides: number): number {
      if (sides !== lastSides) {
        if (!Number.isInteger(sides) || sides < 1) {
          throw new Error(`A die needs a whole number of sides, got ${sides}`);
        }
        // Above 2^32 sides no value lies below the bound and the draw would never end.
        if (sides > RANGE) throw new Error(`A die can have at most ${RANGE} sides, got ${sides}`);
        lastBound = RANGE - (RANGE % sides);
        lastSides = sides;
      }
      let value = next();
      while (value >= lastBound) value = next();
      // value % sides without the slow floating-point remainder; exact below 2^53.
      return value - Math.floor(value / sides) * sides + 1;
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
