// The colour set the dice are drawn with: copper has its own face texture; any other colour is a
// plain face of that colour. Both carry the same bump texture.
import { DARK_INK, readableInk } from '../color/color';

export const COPPER = '#d67a3e';

export interface DiceTextures {
  copper: CanvasImageSource;
  /** A plain white picture: multiplied with the die's colour, it leaves the colour as it is. */
  plain: CanvasImageSource;
  bump: CanvasImageSource;
}

export interface DiceTexture {
  name: 'copper' | 'plain';
  composite: 'source-over' | 'multiply';
  texture: CanvasImageSource;
  bump: CanvasImageSource;
  material: 'glass';
}

export interface ColorSet {
  id: string;
  name: string;
  background: string;
  /** The numbers. */
  foreground: string;
  edge: string;
  outline: 'none';
  texture: DiceTexture;
}

export function colorSetFor(color: string, textures: DiceTextures): ColorSet {
  if (color.toLowerCase() === COPPER) {
    return {
      id: 'copper',
      name: 'Copper',
      background: COPPER,
      foreground: DARK_INK,
      edge: COPPER,
      outline: 'none',
      texture: {
        name: 'copper',
        composite: 'source-over',
        texture: textures.copper,
        bump: textures.bump,
        material: 'glass',
      },
    };
  }
  return {
    id: `color-${color}`,
    name: color,
    background: color,
    foreground: readableInk(color),
    edge: color,
    outline: 'none',
    texture: { name: 'plain', composite: 'multiply', texture: textures.plain, bump: textures.bump, material: 'glass' },
  };
}
