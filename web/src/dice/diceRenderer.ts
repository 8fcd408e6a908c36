// Throws a plan's dice with the animation package: reproducible vectors, forced faces, dimming of
// dice that do not count, a rest watch, and the release of everything a replaced die held.
import { colorSetFor, COPPER, type DiceTextures } from './colorSets';
import {
  BOX_OPTIONS,
  type DiceBox,
  type DicePackage,
  type PackageDie,
  type PackageMaterial,
  type Releasable,
  type SceneObject,
} from './dicePackage';
import { forcedFace, type DicePlan } from './plan';
import { throwVectors } from './throwVectors';

export interface ThrowSize {
  width: number;
  height: number;
}

export interface DiceRenderer {
  init(host: HTMLElement): Promise<void>;
  throw(plan: DicePlan, size: ThrowSize, onFinished: () => void, onRest: () => void): void;
  stop(): void;
  fadeUncounted(): void;
  setDiceColor(color: string): void;
  dispose(): void;
}

export interface RendererDeps {
  loadPackage(): Promise<DicePackage>;
  textureUrls: { copper: string; bump: string };
  loadImage?(url: string): Promise<CanvasImageSource>;
  /** An 8 by 8 white picture. */
  plainTexture?(): CanvasImageSource;
  nextFrame?(callback: () => void): void;
  now?(): number;
}

/** A die counts as still below this squared linear plus angular speed. */
export const STILL_SPEED_SQUARED = 400;
/** The dice rest once every one has been still this long. */
export const STILL_MS = 120;
export const DIMMED_OPACITY = 0.38;
const SLEEPING = 2;

interface Instance {
  box: DiceBox;
  applyColor(color: string): void;
}

function loadImageElement(url: string): Promise<CanvasImageSource> {
  return new Promise((resolve, reject) => {
    const image = new Image();
    image.onload = () => resolve(image);
    image.onerror = () => reject(new Error(`no picture at ${url}`));
    image.src = url;
  });
}

function plainTexture(): HTMLCanvasElement {
  const canvas = document.createElement('canvas');
  canvas.width = 8;
  canvas.height = 8;
  const context = canvas.getContext('2d');
  if (!context) throw new Error('The dice colours could not be prepared.');
  context.fillStyle = '#ffffff';
  context.fillRect(0, 0, 8, 8);
  return canvas;
}

function materialsOf(die: PackageDie): PackageMaterial[] {
  return Array.isArray(die.material) ? die.material : [die.material];
}

function isStill(die: PackageDie): boolean {
  const body = die.body!;
  if (body.sleepState === SLEEPING) return true;
  const { velocity: v, angularVelocity: w } = body;
  return v.x * v.x + v.y * v.y + v.z * v.z + w.x * w.x + w.y * w.y + w.z * w.z < STILL_SPEED_SQUARED;
}

function release(thing: Releasable | null | undefined): void {
  thing?.dispose();
}

function releaseSceneObject(thing: SceneObject | undefined): void {
  if (!thing) return;
  release(thing.geometry);
  release(thing.material);
  thing.dispose?.();
}

export function createDiceRenderer(deps: RendererDeps): DiceRenderer {
  const loadImage = deps.loadImage ?? loadImageElement;
  const makePlain = deps.plainTexture ?? plainTexture;
  const nextFrame = deps.nextFrame ?? ((callback: () => void) => void requestAnimationFrame(() => callback()));
  const now = deps.now ?? (() => performance.now());

  let instance: Instance | null = null;
  let initializing: Promise<void> | null = null;
  let throwNumber = 0;
  let pendingDim: DicePlan['pieces'] | null = null;
  /** Dimmed copies and the materials they replaced, released at the next throw. */
  let dimmedMaterials: PackageMaterial[] = [];
  let lastSize: ThrowSize | null = null;
  let wantedColor = COPPER;
  let appliedColor = COPPER;

  async function create(host: HTMLElement): Promise<void> {
    if (!host.id) throw new Error('The dice host needs an id.');
    const module = await deps.loadPackage();
    const box = new module.default(`#${host.id}`, { ...BOX_OPTIONS });
    // The world is sized before each throw, never on a window resize.
    box.resizeWorld = () => undefined;
    const texture = (url: string) =>
      loadImage(url).catch(() => {
        throw new Error('The dice texture could not be loaded.');
      });
    const [copper, bump] = await Promise.all([
      texture(deps.textureUrls.copper),
      texture(deps.textureUrls.bump),
      box.initialize(),
    ]);
    const textures: DiceTextures = { copper, bump, plain: makePlain() };
    const applyColor = (color: string) => {
      const set = colorSetFor(color, textures);
      box.DiceFactory.applyColorSet(set);
      box.colorData = set;
    };
    applyColor(COPPER);
    appliedColor = COPPER;
    instance = { box, applyColor };
  }

  function init(host: HTMLElement): Promise<void> {
    initializing ??= create(host);
    return initializing;
  }

  function applyDimming(): void {
    const box = instance?.box;
    const pieces = pendingDim;
    if (!box || !pieces) return;
    pendingDim = null;
    pieces.forEach((piece, at) => {
      const die = box.diceList[at];
      if (!piece.dimmed || !die) return;
      const replaced = materialsOf(die);
      const copies = replaced.map((material) => {
        const copy = material.clone();
        copy.transparent = true;
        copy.opacity = DIMMED_OPACITY;
        return copy;
      });
      die.material = Array.isArray(die.material) ? copies : copies[0]!;
      dimmedMaterials.push(...replaced, ...copies);
    });
    box.renderer.render(box.scene, box.camera);
  }

  /** Reports rest once every die has been still for a while, unless the throw ended first. */
  function watchRest(number: number, box: DiceBox, hasRested: () => boolean, reportRest: () => void): void {
    let stillSince: number | null = null;
    const look = () => {
      if (number !== throwNumber || hasRested()) return;
      const dice = box.diceList;
      if (dice.some((die) => !die.body)) {
        nextFrame(look);
        return;
      }
      if (dice.length > 0 && dice.every(isStill)) {
        stillSince ??= now();
        if (now() - stillSince >= STILL_MS) {
          reportRest();
          return;
        }
      } else {
        stillSince = null;
      }
      nextFrame(look);
    };
    nextFrame(look);
  }

  function throwPlan(plan: DicePlan, size: ThrowSize, onFinished: () => void, onRest: () => void): void {
    const number = ++throwNumber;
    if (!instance) return;
    const { box } = instance;
    const factory = box.DiceFactory;
    const oldDice = [...box.diceList];
    const oldDimmed = dimmedMaterials;
    dimmedMaterials = [];

    if (!lastSize || lastSize.width !== size.width || lastSize.height !== size.height) {
      const { light, light_amb: ambient, desk } = box;
      box.setDimensions({ x: size.width, y: size.height });
      lastSize = { ...size };
      if (box.light !== light) releaseSceneObject(light);
      if (box.light_amb !== ambient) releaseSceneObject(ambient);
      if (box.desk !== desk) releaseSceneObject(desk);
    }

    const dice = plan.pieces.map((piece) => {
      const preset = factory.get(`d${piece.faces}`);
      return { faces: piece.faces, inertia: preset?.inertia ?? 6, flat: preset?.shape === 'd2' };
    });
    box.notationVectors = {
      vectors: throwVectors(plan.seed, box.display, box.strength, dice),
      result: plan.pieces.map(forcedFace),
      set: [],
      constant: null,
      op: '',
      notation: '',
      error: false,
    };

    let rested = false;
    const reportRest = (): void => {
      if (rested) return;
      rested = true;
      onRest();
    };
    pendingDim = plan.pieces;

    const oldTextures: Releasable[] = [];
    if (wantedColor !== appliedColor) {
      for (const cached of Object.values(factory.materials_cache)) {
        if (cached.composite) oldTextures.push(cached.composite);
        if (cached.bump) oldTextures.push(cached.bump);
      }
      factory.materials_cache = {};
      instance.applyColor(wantedColor);
      appliedColor = wantedColor;
    }

    box.rollDice(() => {
      if (number !== throwNumber) return;
      applyDimming();
      reportRest();
      onFinished();
      // One frame later nothing is drawn any more, so an idle tray costs nothing.
      nextFrame(() => {
        if (number === throwNumber) box.running = false;
      });
    });

    const shared = new Set<Releasable>(Object.values(factory.geometries));
    const onTable = new Set(box.diceList);
    for (const die of oldDice) {
      if (onTable.has(die)) continue;
      materialsOf(die).forEach(release);
      if (!shared.has(die.geometry)) release(die.geometry);
    }
    oldDimmed.forEach(release);
    oldTextures.forEach(release);

    if (number === throwNumber) watchRest(number, box, () => rested, reportRest);
  }

  function stop(): void {
    throwNumber++;
    if (instance) instance.box.running = false;
  }

  function dispose(): void {
    stop();
    const box = instance?.box;
    instance = null;
    pendingDim = null;
    if (!box) return;
    const dice = [...box.diceList];
    box.clearDice();
    for (const die of dice) {
      materialsOf(die).forEach(release);
      release(die.geometry);
    }
    dimmedMaterials.forEach(release);
    dimmedMaterials = [];
    const factory = box.DiceFactory;
    for (const cached of Object.values(factory.materials_cache)) {
      release(cached.composite);
      release(cached.bump);
    }
    factory.materials_cache = {};
    Object.values(factory.geometries).forEach(release);
    factory.geometries = {};
    releaseSceneObject(box.light);
    releaseSceneObject(box.light_amb);
    releaseSceneObject(box.desk);
    box.renderer.dispose();
    box.renderer.forceContextLoss?.();
    box.renderer.domElement.remove();
  }

  return {
    init,
    throw: throwPlan,
    stop,
    fadeUncounted: applyDimming,
    setDiceColor: (color) => (wantedColor = color.toLowerCase()),
    dispose,
  };
}
