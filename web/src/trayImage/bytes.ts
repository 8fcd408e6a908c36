// Fixed-width numbers and tags inside a byte array; a read past the end gives undefined.

export function u16be(b: Uint8Array, at: number): number | undefined {
  return at >= 0 && at + 2 <= b.length ? (b[at]! << 8) | b[at + 1]! : undefined;
}

export function u16le(b: Uint8Array, at: number): number | undefined {
  return at >= 0 && at + 2 <= b.length ? b[at]! | (b[at + 1]! << 8) : undefined;
}

export function u24le(b: Uint8Array, at: number): number | undefined {
  return at >= 0 && at + 3 <= b.length ? b[at]! | (b[at + 1]! << 8) | (b[at + 2]! << 16) : undefined;
}

export function u32be(b: Uint8Array, at: number): number | undefined {
  return at >= 0 && at + 4 <= b.length
    ? ((b[at]! << 24) >>> 0) + ((b[at + 1]! << 16) | (b[at + 2]! << 8) | b[at + 3]!)
    : undefined;
}

export function u32le(b: Uint8Array, at: number): number | undefined {
  return at >= 0 && at + 4 <= b.length
    ? ((b[at + 3]! << 24) >>> 0) + ((b[at + 2]! << 16) | (b[at + 1]! << 8) | b[at]!)
    : undefined;
}

export function i32le(b: Uint8Array, at: number): number | undefined {
  const value = u32le(b, at);
  return value === undefined ? undefined : value | 0;
}

/** Whether the ASCII text `tag` stands at `at`. */
export function hasTag(b: Uint8Array, at: number, tag: string): boolean {
  if (at < 0 || at + tag.length > b.length) return false;
  for (let i = 0; i < tag.length; i++) if (b[at + i] !== tag.charCodeAt(i)) return false;
  return true;
}

export function startsWith(b: Uint8Array, prefix: readonly number[]): boolean {
  return prefix.length <= b.length && prefix.every((value, i) => b[i] === value);
}
