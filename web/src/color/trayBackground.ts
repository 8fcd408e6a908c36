// The felt of the dice tray, drawn from the tray colour when no picture covers it.
import { mix } from './color';

/** The dark felt: the tray's look in the style sheet, left alone. */
const DEFAULT_FELT = '#402f26';

/** The fine diagonal weave over every felt. */
export const FELT_TEXTURE = 'repeating-linear-gradient(35deg, #d9b48d07 0 1px, transparent 1px 4px)';

/** The dark felt's own look, which the style sheet gives the tray. */
export const DEFAULT_TRAY_BACKGROUND = `${FELT_TEXTURE}, radial-gradient(ellipse at 46% 40%, #4c382d, #34271f 76%)`;

/** The tray's background for `color` ("#rrggbb"); null for the dark felt, whose look is the default. */
export function trayBackground(color: string): string | null {
  const felt = color.toLowerCase();
  if (felt === DEFAULT_FELT) return null;
  const light = mix(felt, '#ffffff', 0.1);
  const dark = mix(felt, '#000000', 0.2);
  return `${FELT_TEXTURE}, radial-gradient(ellipse at 46% 40%, ${light}, ${dark} 76%)`;
}
