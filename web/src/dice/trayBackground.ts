// The tray's felt for a tray colour; none for the default dark felt, whose look the style sheet has.
import { mix } from '../color/color';

export const DEFAULT_FELT = '#402f26';
const WEAVE = 'repeating-linear-gradient(35deg, #d9b48d07 0 1px, transparent 1px 4px)';

export function trayBackground(color: string): string | null {
  if (color.toLowerCase() === DEFAULT_FELT) return null;
  const centre = mix(color, '#ffffff', 0.1);
  const edge = mix(color, '#000000', 0.2);
  return `${WEAVE}, radial-gradient(ellipse at 46% 40%, ${centre}, ${edge} 76%)`;
}
