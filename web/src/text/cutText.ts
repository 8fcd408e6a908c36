// Cutting text to a length counted in UTF-16 code units, as text inputs count it.

/**
 * The first `units` code units of `text`, one fewer when the cut would fall between the two
 * halves of a surrogate pair: a lone half is not text, and the backend refuses it.
 */
export function cutToUnits(text: string, units: number): string {
  if (text.length <= units) return text;
  const end = units > 0 && isHighSurrogate(text.charCodeAt(units - 1)) ? units - 1 : units;
  return text.slice(0, Math.max(0, end));
}

function isHighSurrogate(unit: number): boolean {
  return unit >= 0xd800 && unit <= 0xdbff;
}
