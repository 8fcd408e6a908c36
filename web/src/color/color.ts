// Colour arithmetic on "#rrggbb" texts; luminance and contrast as WCAG 2.0 defines them.

export type Rgb = readonly [number, number, number];

const HEX_COLOR = /^#[0-9a-fA-F]{6}$/;

export const DARK_INK = '#1e0f06';
export const LIGHT_INK = '#fbf6ee';

export function isHexColor(text: string): boolean {
  return HEX_COLOR.test(text);
}

/** The three channels of "#rrggbb" (either case); throws on any other text. */
export function parseHex(color: string): Rgb {
  if (!isHexColor(color)) throw new Error(`Not a colour of the form #rrggbb: ${JSON.stringify(color)}`);
  return [0, 2, 4].map((at) => parseInt(color.slice(1 + at, 3 + at), 16)) as unknown as Rgb;
}

export function toHex(rgb: Rgb): string {
  return `#${rgb.map((channel) => channel.toString(16).padStart(2, '0')).join('')}`;
}

/** Colour a moved toward colour b by fraction t, per channel, halves rounded upward. */
export function mix(a: string, b: string, t: number): string {
  const from = parseHex(a);
  const to = parseHex(b);
  // Rounded to a millionth first: 45 × 0.7 is 31.499999999999996 in floating point, not the half it is.
  const rounded = (value: number) => Math.floor(Number(value.toFixed(6)) + 0.5);
  return toHex(from.map((channel, i) => rounded(channel + ((to[i] ?? 0) - channel) * t)) as unknown as Rgb);
}

function linear(channel: number): number {
  const c = channel / 255;
  return c <= 0.03928 ? c / 12.92 : ((c + 0.055) / 1.055) ** 2.4;
}

export function relativeLuminance(color: string): number {
  const [r, g, b] = parseHex(color);
  return 0.2126 * linear(r) + 0.7152 * linear(g) + 0.0722 * linear(b);
}

export function contrastRatio(a: string, b: string): number {
  const la = relativeLuminance(a);
  const lb = relativeLuminance(b);
  return (Math.max(la, lb) + 0.05) / (Math.min(la, lb) + 0.05);
}

/** The ink to write on `color`: dark unless the light one contrasts more. */
export function readableInk(color: string): string {
  return contrastRatio(DARK_INK, color) >= contrastRatio(LIGHT_INK, color) ? DARK_INK : LIGHT_INK;
}
