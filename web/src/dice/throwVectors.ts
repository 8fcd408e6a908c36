// The start of every die of a throw, drawn from the plan's seed in a fixed order, so that a throw
// can be repeated exactly.
import { mulberry32 } from './mulberry32';

export interface DisplayMeasures {
  currentWidth: number;
  currentHeight: number;
  containerWidth: number;
  containerHeight: number;
}

export interface ThrownDie {
  /** Sides of the model: 100 for a d100's tens die. */
  faces: number;
  inertia: number;
  /** A d2: a coin tossed upwards. */
  flat: boolean;
}

export interface ThrowVector {
  index: number;
  type: string;
  op: string;
  sid: number;
  gid: number;
  glvl: number;
  pos: { x: number; y: number; z: number };
  velocity: { x: number; y: number; z: number };
  angle: { x: number; y: number; z: number };
  axis: { x: number; y: number; z: number; a: number };
}

export function throwVectors(
  seed: number,
  display: DisplayMeasures,
  strength: number,
  dice: readonly ThrownDie[],
): ThrowVector[] {
  const r = mulberry32(seed);
  const dirX = (r() * 2 - 1) * display.currentWidth;
  const dirY = -(r() * 2 - 1) * display.currentHeight;
  const dist = Math.sqrt(dirX * dirX + dirY * dirY) + 100;
  const boost = (r() + 3) * dist * strength;

  function jitter(): { x: number; y: number } {
    const a = (r() * Math.PI) / 5 - Math.PI / 10;
    let x = dirX * Math.cos(a) - dirY * Math.sin(a);
    let y = dirX * Math.sin(a) + dirY * Math.cos(a);
    if (x === 0) x = 0.01;
    if (y === 0) y = 0.01;
    return { x: x / dist, y: y / dist };
  }

  return dice.map((die, index) => {
    const j1 = jitter();
    const pos = {
      x: display.containerWidth * (j1.x > 0 ? -1 : 1) * 0.9,
      y: display.containerHeight * (j1.y > 0 ? -1 : 1) * 0.9,
      z: r() * 200 + 200,
    };
    const q = Math.abs(j1.x / j1.y);
    if (q > 1) pos.y /= q;
    else pos.x *= q;
    const j2 = jitter();
    const k = die.inertia;
    let velocity, angle, axis;
    if (die.flat) {
      velocity = { x: (j2.x * boost) / 10, y: (j2.y * boost) / 10, z: 3000 };
      angle = { x: 12 * k, y: k, z: 0 };
      axis = { x: 1, y: 1, z: r(), a: r() };
    } else {
      velocity = { x: j2.x * boost, y: j2.y * boost, z: -10 };
      const ax = -(r() * j1.y * 5 + k * j1.y);
      const ay = r() * j1.x * 5 + k * j1.x;
      angle = { x: ax, y: ay, z: 0 };
      axis = { x: r(), y: r(), z: r(), a: r() };
    }
    return { index, type: `d${die.faces}`, op: '+', sid: 0, gid: 0, glvl: 0, pos, velocity, angle, axis };
  });
}
