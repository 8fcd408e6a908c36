import { describe, expect, it } from 'vitest';
import { mulberry32 } from './mulberry32';
import { throwSeed } from './throwSeed';
import { throwVectors, type ThrownDie } from './throwVectors';

// mulberry32 as it is usually written, on signed 32-bit state.
function referenceGenerator(seed: number): () => number {
  let a = seed | 0;
  return () => {
    a = (a + 0x6d2b79f5) | 0;
    let t = Math.imul(a ^ (a >>> 15), 1 | a);
    t = (t + Math.imul(t ^ (t >>> 7), 61 | t)) ^ t;
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
  };
}

// The throw computed step by step, every draw named in the order it is taken.
function referenceThrow(seed: number, W: number, H: number, CW: number, CH: number, S: number, dice: ThrownDie[]) {
  const draw = referenceGenerator(seed);
  const dx = (2 * draw() - 1) * W;
  const dy = -(2 * draw() - 1) * H;
  const dist = Math.sqrt(dx ** 2 + dy ** 2) + 100;
  const boost = (draw() + 3) * dist * S;
  const jitter = () => {
    const a = (draw() * Math.PI) / 5 - Math.PI / 10;
    const x = dx * Math.cos(a) - dy * Math.sin(a) || 0.01;
    const y = dx * Math.sin(a) + dy * Math.cos(a) || 0.01;
    return [x / dist, y / dist] as const;
  };
  return dice.map((die) => {
    const [j1x, j1y] = jitter();
    let px = CW * (j1x > 0 ? -1 : 1) * 0.9;
    let py = CH * (j1y > 0 ? -1 : 1) * 0.9;
    const pz = draw() * 200 + 200;
    const q = Math.abs(j1x / j1y);
    if (q > 1) py /= q;
    else px *= q;
    const [j2x, j2y] = jitter();
    const k = die.inertia;
    if (die.flat) {
      const az = draw();
      const aa = draw();
      return [px, py, pz, (j2x * boost) / 10, (j2y * boost) / 10, 3000, 12 * k, k, 1, 1, az, aa];
    }
    const anx = -(draw() * j1y * 5 + k * j1y);
    const any = draw() * j1x * 5 + k * j1x;
    const axes = [draw(), draw(), draw(), draw()];
    return [px, py, pz, j2x * boost, j2y * boost, -10, anx, any, ...axes];
  });
}

const display = { currentWidth: 180, currentHeight: 66.5, containerWidth: 360, containerHeight: 133 };
const d20: ThrownDie = { faces: 20, inertia: 13, flat: false };
const d2: ThrownDie = { faces: 2, inertia: 8, flat: true };
const d100: ThrownDie = { faces: 100, inertia: 9, flat: false };

function flat(vector: ReturnType<typeof throwVectors>[number]): number[] {
  const { pos, velocity, angle, axis } = vector;
  return [pos.x, pos.y, pos.z, velocity.x, velocity.y, velocity.z, angle.x, angle.y, axis.x, axis.y, axis.z, axis.a];
}

describe('mulberry32', () => {
  it('gives the recorded numbers', () => {
    const next = mulberry32(1);
    expect([next(), next(), next()]).toEqual([0.6270739405881613, 0.002735721180215478, 0.5274470399599522]);
  });

  it.each([0, 1, 0x340ca71c, 0xffffffff])('matches the signed-state formula for seed %i', (seed) => {
    const ours = mulberry32(seed);
    const reference = referenceGenerator(seed);
    for (let i = 0; i < 50; i++) expect(ours()).toBe(reference());
  });
});

describe('throwVectors', () => {
  it.each<[string, number, ThrownDie[]]>([
    ['one d20', throwSeed(1), [d20]],
    ['a d2 among other dice', throwSeed(2), [d20, d2, d100, d20]],
    ['twenty pieces', throwSeed(987), Array.from({ length: 20 }, (_, i) => (i % 3 ? d20 : d100))],
  ])('draws %s in the fixed order', (_, seed, dice) => {
    const { currentWidth: W, currentHeight: H, containerWidth: CW, containerHeight: CH } = display;
    const vectors = throwVectors(seed, display, 0.8, dice);
    expect(vectors.map(flat)).toEqual(referenceThrow(seed, W, H, CW, CH, 0.8, dice));
  });

  it('gives the recorded first row for roll 1', () => {
    const [vector] = throwVectors(throwSeed(1), display, 0.8, [d20]);
    expect(Object.keys(vector!)).toEqual([
      'index',
      'type',
      'op',
      'sid',
      'gid',
      'glvl',
      'pos',
      'velocity',
      'angle',
      'axis',
    ]);
    expect([vector!.index, vector!.type, vector!.op, vector!.sid, vector!.gid, vector!.glvl]).toEqual([
      0,
      'd20',
      '+',
      0,
      0,
      0,
    ]);
    const recorded = RECORDED_ROLL_1;
    flat(vector!).forEach((value, at) => expect(value).toBeCloseTo(recorded[at]!, 9));
  });

  it('tosses a d2 upwards with a tenth of the horizontal speed, and types each piece by its faces', () => {
    const [die, coin, tens] = throwVectors(5, display, 0.8, [d20, d2, d100]);
    expect(coin!.velocity.z).toBe(3000);
    expect([coin!.angle.x, coin!.angle.y, coin!.angle.z, coin!.axis.x, coin!.axis.y]).toEqual([96, 8, 0, 1, 1]);
    expect(die!.velocity.z).toBe(-10);
    expect([die!.type, coin!.type, tens!.type]).toEqual(['d20', 'd2', 'd100']);
    expect([die!.index, coin!.index, tens!.index]).toEqual([0, 1, 2]);
  });

  it('is the same for the same seed, sizes and pieces', () => {
    expect(throwVectors(77, display, 0.8, [d20, d2])).toEqual(throwVectors(77, display, 0.8, [d20, d2]));
    expect(throwVectors(77, display, 0.8, [d20])).not.toEqual(throwVectors(78, display, 0.8, [d20]));
  });
});

// pos, velocity, angle (x, y), axis, as computed once for seed throwSeed(1).
const RECORDED_ROLL_1 = [
  -324, -74.14283073027791, 314.8696434684098, 316.78148313338215, 238.37878049404938, -10, -4.213421657848157,
  7.583198665097398, 0.4028155014384538, 0.6188046457245946, 0.21244602045044303, 0.28827347001060843,
];
