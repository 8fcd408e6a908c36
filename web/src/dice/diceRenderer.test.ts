import { beforeEach, describe, expect, it, vi } from 'vitest';
import { COPPER, type ColorSet } from './colorSets';
import type { DiceBoxOptions, DicePackage, PackageDie, PresetThrow, XYZ } from './dicePackage';
import { createDiceRenderer, DIMMED_OPACITY, type RendererDeps } from './diceRenderer';
import type { DicePiece, DicePlan } from './plan';
import { throwVectors } from './throwVectors';

class Thing {
  disposed = 0;
  constructor(readonly name: string) {}
  dispose(): void {
    this.disposed++;
  }
}

class FakeMaterial extends Thing {
  transparent = false;
  opacity = 1;
  clone(): FakeMaterial {
    return new FakeMaterial(`${this.name} copy`);
  }
}

const still = (): XYZ => ({ x: 0, y: 0, z: 0 });

class FakeDie implements PackageDie {
  material: FakeMaterial[];
  geometry: Thing;
  body = { sleepState: 0, velocity: { x: 300, y: 0, z: 0 }, angularVelocity: still() };
  constructor(
    readonly type: string,
    shared: Thing,
  ) {
    this.material = [new FakeMaterial(`${type} edge`), new FakeMaterial(`${type} face`)];
    // The package gives a die whose face it swapped a geometry of its own.
    this.geometry = type === 'd20' ? shared : new Thing(`${type} geometry`);
  }
}

class FakeBox {
  static made: FakeBox[] = [];
  host: Element | null;
  display = { currentWidth: 0, currentHeight: 0, containerWidth: 0, containerHeight: 0 };
  strength: number;
  colorData: ColorSet | null = null;
  notationVectors: PresetThrow | null = null;
  diceList: FakeDie[] = [];
  running: boolean | number = false;
  finish: (() => void) | null = null;
  light = new Thing('light');
  light_amb = new Thing('ambient light');
  desk = { geometry: new Thing('desk geometry'), material: new Thing('desk material') };
  sharedGeometry = new Thing('d20 shared geometry');
  applied: ColorSet[] = [];
  DiceFactory = {
    applyColorSet: (set: ColorSet) => this.applied.push(set),
    get: (type: string) =>
      ({ d20: { inertia: 13, shape: 'd20' }, d2: { inertia: 8, shape: 'd2' }, d10: { shape: 'd10' } })[type],
    materials_cache: {} as Record<string, { composite?: Thing | null; bump?: Thing | null }>,
    geometries: { d20: this.sharedGeometry } as Record<string, Thing>,
  };
  renderer = {
    domElement: document.createElement('canvas'),
    render: vi.fn(),
    dispose: vi.fn(),
    forceContextLoss: vi.fn(),
  };
  scene = {};
  camera = {};

  constructor(
    readonly selector: string,
    readonly options: DiceBoxOptions,
  ) {
    this.host = document.querySelector(selector);
    this.strength = options.strength;
    FakeBox.made.push(this);
  }

  resizeWorld(): void {
    throw new Error('the package would watch the window');
  }

  async initialize(): Promise<void> {
    this.resizeWorld();
    this.host!.append(this.renderer.domElement);
  }

  setDimensions(size: { x: number; y: number }): void {
    this.display = {
      currentWidth: size.x / 2,
      currentHeight: size.y / 2,
      containerWidth: size.x,
      containerHeight: size.y,
    };
    this.light = new Thing('light');
    this.light_amb = new Thing('ambient light');
    this.desk = { geometry: new Thing('desk geometry'), material: new Thing('desk material') };
  }

  rollDice(finished: () => void): void {
    this.clearDice();
    this.diceList = this.notationVectors!.vectors.map((v) => new FakeDie(v.type, this.sharedGeometry));
    this.finish = finished;
    this.running = 1;
  }

  clearDice(): void {
    this.diceList = [];
  }
}

const fakePackage: DicePackage = { default: FakeBox as unknown as DicePackage['default'] };

let frames: (() => void)[] = [];
let clock = 0;
/** Runs the callbacks waiting for the next animation frame, `ms` later. */
function frame(ms = 16): void {
  clock += ms;
  const due = frames;
  frames = [];
  due.forEach((callback) => callback());
}

function deps(overrides: Partial<RendererDeps> = {}): RendererDeps {
  return {
    loadPackage: vi.fn(async () => fakePackage),
    textureUrls: { copper: '/copper.png', bump: '/bump.png' },
    loadImage: async (url) => Object.assign(document.createElement('canvas'), { title: url }),
    plainTexture: () => document.createElement('canvas'),
    nextFrame: (callback) => frames.push(callback),
    now: () => clock,
    ...overrides,
  };
}

function makeHost(id = 'dice-scene-test'): HTMLElement {
  const host = document.createElement('div');
  host.id = id;
  document.body.append(host);
  return host;
}

const piece = (faces: number, value: number, dimmed = false, part: DicePiece['part'] = null): DicePiece => ({
  faces,
  value,
  dimmed,
  part,
});
const plan = (pieces: DicePiece[], seed = 99): DicePlan => ({ pieces, more: 0, seed });
const size = { width: 360, height: 133 };

async function ready(extra: Partial<RendererDeps> = {}) {
  const renderer = createDiceRenderer(deps(extra));
  await renderer.init(makeHost());
  return { renderer, box: FakeBox.made[FakeBox.made.length - 1]! };
}

function settle(box: FakeBox): void {
  for (const die of box.diceList) die.body.velocity = still();
}

beforeEach(() => {
  FakeBox.made = [];
  frames = [];
  clock = 0;
  document.body.replaceChildren();
});

describe('init', () => {
  it('creates the box once on the host, with the options, no resize watch and copper dice', async () => {
    const d = deps();
    const renderer = createDiceRenderer(d);
    const host = makeHost('dice-scene-1');
    await Promise.all([renderer.init(host), renderer.init(host)]);
    const [box, ...others] = FakeBox.made;
    expect(others).toEqual([]);
    expect(d.loadPackage).toHaveBeenCalledTimes(1);
    expect(box!.selector).toBe('#dice-scene-1');
    expect(box!.options).toEqual({
      theme_surface: 'taverntable',
      theme_material: 'glass',
      sounds: false,
      shadows: true,
      baseScale: 62,
      light_intensity: 0.9,
      strength: 0.8,
    });
    expect(host.querySelector('canvas')).not.toBeNull();
    expect(box!.applied.map((set) => set.id)).toEqual(['copper']);
    expect(box!.colorData?.texture.texture).toMatchObject({ title: '/copper.png' });
    expect(box!.colorData?.texture.bump).toMatchObject({ title: '/bump.png' });
  });

  it.each<[string, RendererDeps, string | null, string]>([
    ['a host without an id', deps(), null, 'The dice host needs an id.'],
    [
      'a texture that does not load',
      deps({ loadImage: async (url) => (url === '/bump.png' ? Promise.reject(new Error('404')) : new Image()) }),
      'dice-scene-2',
      'The dice texture could not be loaded.',
    ],
    // This test page has no 2D drawing context.
    [
      'a page without 2D drawing',
      { ...deps(), plainTexture: undefined! },
      'dice-scene-3',
      'The dice colours could not be prepared.',
    ],
  ])('fails for %s, and keeps failing', async (_, made, id, message) => {
    const renderer = createDiceRenderer(made);
    const target = id ? makeHost(id) : document.body.appendChild(document.createElement('div'));
    await expect(renderer.init(target)).rejects.toThrow(message);
    await expect(renderer.init(target)).rejects.toThrow(message);
  });
});

describe('throw', () => {
  it('gives the package the seeded vectors and the forced faces, in piece order', async () => {
    const { renderer, box } = await ready();
    const pieces = [piece(20, 17), piece(2, 1), piece(100, 0, false, 'tens'), piece(10, 0, false, 'units')];
    renderer.throw(plan(pieces, 1234), size, vi.fn(), vi.fn());
    const thrown = [
      { faces: 20, inertia: 13, flat: false },
      { faces: 2, inertia: 8, flat: true },
      // Presets without an inertia count as 6.
      { faces: 100, inertia: 6, flat: false },
      { faces: 10, inertia: 6, flat: false },
    ];
    expect(box.notationVectors).toEqual({
      vectors: throwVectors(
        1234,
        { currentWidth: 180, currentHeight: 66.5, containerWidth: 360, containerHeight: 133 },
        0.8,
        thrown,
      ),
      result: [17, 1, 100, 10],
      set: [],
      constant: null,
      op: '',
      notation: '',
      error: false,
    });
  });

  it('sizes the world only when the size changes, and releases the light and table it replaced', async () => {
    const { renderer, box } = await ready();
    const spy = vi.spyOn(box, 'setDimensions');
    renderer.throw(plan([piece(6, 3)]), size, vi.fn(), vi.fn());
    const first = [box.light, box.light_amb, box.desk.geometry, box.desk.material];
    renderer.throw(plan([piece(6, 3)]), size, vi.fn(), vi.fn());
    expect(spy).toHaveBeenCalledTimes(1);
    expect(first.map((t) => t.disposed)).toEqual([0, 0, 0, 0]);
    renderer.throw(plan([piece(6, 3)]), { width: 500, height: 172 }, vi.fn(), vi.fn());
    expect(spy).toHaveBeenCalledTimes(2);
    expect(first.map((t) => t.disposed)).toEqual([1, 1, 1, 1]);
  });

  it('when finished dims the dice that do not count, reports rest once, and stops drawing a frame later', async () => {
    const { renderer, box } = await ready();
    const events: string[] = [];
    renderer.throw(
      plan([piece(20, 4), piece(20, 9, true)]),
      size,
      () => events.push('finished'),
      () => events.push('rest'),
    );
    const [kept, dropped] = box.diceList;
    const replaced = dropped!.material;
    box.finish!();
    expect(events).toEqual(['rest', 'finished']);
    expect(kept!.material.map((m) => m.opacity)).toEqual([1, 1]);
    expect(dropped!.material.map((m) => [m.name, m.transparent, m.opacity])).toEqual([
      ['d20 edge copy', true, DIMMED_OPACITY],
      ['d20 face copy', true, DIMMED_OPACITY],
    ]);
    expect(box.renderer.render).toHaveBeenCalledWith(box.scene, box.camera);
    expect(box.running).toBe(1);
    frame();
    expect(box.running).toBe(false);

    // The copies and the materials they replaced go at the next throw.
    renderer.throw(plan([piece(6, 1)]), size, vi.fn(), vi.fn());
    expect([...replaced, ...dropped!.material].map((m) => m.disposed > 0)).toEqual([true, true, true, true]);
  });

  it('reports rest after 120 ms of stillness, whatever moved before, and only once', async () => {
    const { renderer, box } = await ready();
    const onRest = vi.fn();
    renderer.throw(plan([piece(20, 4), piece(6, 2)]), size, vi.fn(), onRest);
    const [a, b] = box.diceList;
    frame();
    settle(box);
    frame();
    frame(100);
    // Moving again: the stillness starts over.
    b!.body.angularVelocity = { x: 20, y: 1, z: 0 };
    frame(50);
    b!.body.angularVelocity = { x: 19, y: 5, z: 0 }; // 386 + 0: still counts as still
    frame();
    frame(119);
    expect(onRest).not.toHaveBeenCalled();
    frame(1);
    expect(onRest).toHaveBeenCalledTimes(1);
    // A sleeping die rests whatever its speed says; the finish reports nothing twice.
    a!.body = { sleepState: 2, velocity: { x: 500, y: 0, z: 0 }, angularVelocity: still() };
    box.finish!();
    frame(500);
    expect(onRest).toHaveBeenCalledTimes(1);
  });

  it('counts a sleeping die as resting, and waits for dice without bodies', async () => {
    const { renderer, box } = await ready();
    const onRest = vi.fn();
    renderer.throw(plan([piece(20, 4)]), size, vi.fn(), onRest);
    const [die] = box.diceList;
    const body = die!.body;
    delete (die as Partial<FakeDie>).body;
    frame();
    frame(200);
    expect(onRest).not.toHaveBeenCalled();
    die!.body = { ...body, sleepState: 2 };
    frame();
    frame(120);
    expect(onRest).toHaveBeenCalledTimes(1);
  });

  it('ignores the callbacks of a throw once a newer throw or a stop has come', async () => {
    const { renderer, box } = await ready();
    const first = { finished: vi.fn(), rest: vi.fn() };
    renderer.throw(plan([piece(20, 4)]), size, first.finished, first.rest);
    const finishFirst = box.finish!;
    renderer.throw(plan([piece(20, 5)]), size, vi.fn(), vi.fn());
    finishFirst();
    settle(box);
    for (let i = 0; i < 20; i++) frame();
    expect([first.finished.mock.calls.length, first.rest.mock.calls.length]).toEqual([0, 0]);

    const second = { finished: vi.fn(), rest: vi.fn() };
    renderer.throw(plan([piece(20, 6)]), size, second.finished, second.rest);
    renderer.stop();
    expect(box.running).toBe(false);
    box.finish!();
    settle(box);
    for (let i = 0; i < 20; i++) frame();
    expect([second.finished.mock.calls.length, second.rest.mock.calls.length]).toEqual([0, 0]);
  });

  it('releases the replaced dice but not the shared die geometry', async () => {
    const { renderer, box } = await ready();
    renderer.throw(plan([piece(20, 4), piece(6, 2)]), size, vi.fn(), vi.fn());
    const [d20, d6] = box.diceList;
    renderer.throw(plan([piece(20, 5)]), size, vi.fn(), vi.fn());
    expect([...d20!.material, ...d6!.material].map((m) => m.disposed)).toEqual([1, 1, 1, 1]);
    expect(d6!.geometry.disposed).toBe(1);
    expect(box.sharedGeometry.disposed).toBe(0);
  });

  it('takes a new dice colour at the next throw, releasing the textures made for the old one', async () => {
    const { renderer, box } = await ready();
    const old = { composite: new Thing('face'), bump: new Thing('face bump') };
    box.DiceFactory.materials_cache = { 'd20 face': old };
    renderer.setDiceColor('#2F6FDB');
    expect(box.applied.map((set) => set.id)).toEqual(['copper']);
    renderer.throw(plan([piece(20, 4)]), size, vi.fn(), vi.fn());
    expect(box.applied.map((set) => set.id)).toEqual(['copper', 'color-#2f6fdb']);
    expect(box.colorData?.texture.name).toBe('plain');
    expect([old.composite.disposed, old.bump.disposed]).toEqual([1, 1]);
    expect(box.DiceFactory.materials_cache).toEqual({});
    renderer.throw(plan([piece(20, 4)]), size, vi.fn(), vi.fn());
    renderer.setDiceColor(COPPER);
    renderer.throw(plan([piece(20, 4)]), size, vi.fn(), vi.fn());
    expect(box.applied.map((set) => set.id)).toEqual(['copper', 'color-#2f6fdb', 'copper']);
  });

  it('does nothing before the package is there', () => {
    const renderer = createDiceRenderer(deps());
    expect(() => renderer.throw(plan([piece(6, 1)]), size, vi.fn(), vi.fn())).not.toThrow();
  });
});

describe('fadeUncounted and dispose', () => {
  it('dims a throw hidden after rest, once', async () => {
    const { renderer, box } = await ready();
    renderer.throw(plan([piece(6, 1, true)]), size, vi.fn(), vi.fn());
    renderer.fadeUncounted();
    const dimmed = box.diceList[0]!.material;
    renderer.fadeUncounted();
    expect(box.diceList[0]!.material).toBe(dimmed);
    expect(dimmed.map((m) => m.opacity)).toEqual([DIMMED_OPACITY, DIMMED_OPACITY]);
  });

  it('releases every die, material, texture, geometry, light, table and the drawing surface', async () => {
    const { renderer, box } = await ready();
    renderer.throw(plan([piece(20, 4), piece(6, 2, true)]), size, vi.fn(), vi.fn());
    box.finish!();
    const cached = { composite: new Thing('face'), bump: new Thing('bump') };
    box.DiceFactory.materials_cache = { face: cached };
    const dice = [...box.diceList];
    const things = [box.light, box.light_amb, box.desk.geometry, box.desk.material, box.sharedGeometry];
    renderer.dispose();
    expect(box.diceList).toEqual([]);
    expect(dice.flatMap((die) => die.material).every((m) => m.disposed > 0)).toBe(true);
    expect(dice.every((die) => die.geometry.disposed > 0)).toBe(true);
    expect([cached.composite, cached.bump, ...things].map((t) => t.disposed > 0)).toEqual(Array(7).fill(true));
    expect(box.renderer.dispose).toHaveBeenCalled();
    expect(box.renderer.forceContextLoss).toHaveBeenCalled();
    expect(box.renderer.domElement.isConnected).toBe(false);
    expect(box.running).toBe(false);
  });
});
