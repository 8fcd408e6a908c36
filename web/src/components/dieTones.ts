// The colours of a die icon, all derived from one die colour.
import { isHexColor, mix, readableInk, relativeLuminance } from '../color/color';
import type { Tone } from './dieArtShapes';

export const COPPER = '#d67a3e';

export interface DieTones {
  /** Each tone is a gradient between two colours. */
  gradients: Readonly<Record<Tone, readonly [string, string]>>;
  stroke: string;
  glint: string;
  ink: string;
}

export function dieTones(color: string): DieTones {
  const c = isHexColor(color) ? color : COPPER;
  const dark = relativeLuminance(c) < 0.1;
  const w = (t: number) => mix(c, '#ffffff', t);
  const k = (t: number) => mix(c, '#000000', t);
  const lit: [string, string] = dark ? [w(0.14), k(0.16)] : [w(0.66), w(0.34)];
  return {
    gradients: {
      lit,
      middle: [w(0.43), k(0.1)],
      edge: [w(0.16), k(0.28)],
      shade: [k(0.08), k(0.48)],
    },
    stroke: dark ? w(0.3) : k(0.64),
    glint: w(0.87),
    ink: readableInk(dark ? lit[0] : lit[1]),
  };
}
