// The seed of a roll's throw: 32-bit FNV-1a of the roll number in decimal, so a roll always
// throws the same way.
const OFFSET_BASIS = 2166136261;
const PRIME = 16777619;

export function throwSeed(roll: number): number {
  let hash = OFFSET_BASIS;
  for (const char of String(roll)) {
    hash ^= char.charCodeAt(0);
    hash = Math.imul(hash, PRIME);
  }
  return hash >>> 0;
}
