// Die sources for tests. Test support.
import { createDieSource } from './dieSource';
import type { DieSource } from './rollTypes';

/** A source whose faces are the given values in order, drawn through the real rejection. */
export function facesSource(faces: number[]): DieSource {
  const values = faces.map((face) => face - 1);
  return createDieSource(() => {
    const value = values.shift();
    if (value === undefined) throw new Error('no more scripted faces');
    return value;
  });
}
