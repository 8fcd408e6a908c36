// What the interface relies on from the dice animation package: nothing else of it is used.
import type { ColorSet } from './colorSets';
import type { ThrowVector } from './throwVectors';

export interface Releasable {
  dispose(): void;
}

export interface PackageMaterial extends Releasable {
  clone(): PackageMaterial;
  transparent: boolean;
  opacity: number;
}

export interface XYZ {
  x: number;
  y: number;
  z: number;
}

export interface PhysicsBody {
  /** 2 once the physics engine has put the body to sleep. */
  sleepState: number;
  velocity: XYZ;
  angularVelocity: XYZ;
}

export interface PackageDie {
  material: PackageMaterial | PackageMaterial[];
  geometry: Releasable;
  body?: PhysicsBody;
}

export interface DiePreset {
  inertia?: number;
  shape: string;
}

export interface CachedTextures {
  composite?: Releasable | null;
  bump?: Releasable | null;
}

export interface DieFactory {
  applyColorSet(set: ColorSet): void;
  get(type: string): DiePreset | undefined;
  materials_cache: Record<string, CachedTextures>;
  /** Die geometries shared by every die of a type. */
  geometries: Record<string, Releasable>;
}

export interface PresetThrow {
  vectors: ThrowVector[];
  /** The face each die must land on, in vector order. */
  result: number[];
  set: never[];
  constant: null;
  op: string;
  notation: string;
  error: boolean;
}

export interface SceneObject {
  geometry?: Releasable;
  material?: Releasable;
  dispose?(): void;
}

export interface DisplayState {
  currentWidth: number;
  currentHeight: number;
  containerWidth: number;
  containerHeight: number;
}

export interface DiceBox {
  initialize(): Promise<void>;
  resizeWorld(): void;
  setDimensions(size: { x: number; y: number }): void;
  rollDice(finished: () => void): void;
  clearDice(): void;
  DiceFactory: DieFactory;
  colorData: ColorSet | null;
  display: DisplayState;
  strength: number;
  notationVectors: PresetThrow | null;
  diceList: PackageDie[];
  /** Its animation loop runs while this is the value it started with; false stops it. */
  running: boolean | number;
  light?: SceneObject;
  light_amb?: SceneObject;
  desk?: SceneObject;
  renderer: {
    domElement: HTMLCanvasElement;
    render(scene: unknown, camera: unknown): void;
    dispose(): void;
    forceContextLoss?(): void;
  };
  scene: unknown;
  camera: unknown;
}

export interface DiceBoxOptions {
  theme_surface: string;
  theme_material: string;
  sounds: boolean;
  shadows: boolean;
  baseScale: number;
  light_intensity: number;
  strength: number;
}

export interface DicePackage {
  default: new (selector: string, options: DiceBoxOptions) => DiceBox;
}

export const BOX_OPTIONS: DiceBoxOptions = {
  theme_surface: 'taverntable',
  theme_material: 'glass',
  // The interface plays its own sounds.
  sounds: false,
  shadows: true,
  baseScale: 62,
  light_intensity: 0.9,
  strength: 0.8,
};
