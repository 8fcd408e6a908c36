// The dice scene of the whole interface: one host element that moves between the parking place
// and the tray, one renderer, one scene controller. The package loads only when first needed.
import { onBeforeUnmount, onMounted, provide, watch, type Ref } from 'vue';
import type { DicePackage } from '../dice/dicePackage';
import { createDiceRenderer } from '../dice/diceRenderer';
import { createSceneController, type SceneController, type ThrowNotice } from '../dice/sceneController';
import bumpUrl from '../dice/textures/bump.png';
import copperUrl from '../dice/textures/copper.png';
import { DICE_SCENE } from '../frame/provided';
import { useAppearanceStore } from '../stores/appearance';

export interface DiceSceneOptions {
  /** The frame's parking slot, where the scene waits while no tray shows it. */
  slot: Ref<HTMLElement | null>;
  setWidth(width: number): Promise<void>;
  onThrow: ThrowNotice;
  onRest: ThrowNotice;
}

function nextFrame(): Promise<void> {
  return new Promise((resolve) => requestAnimationFrame(() => resolve()));
}

export function useDiceScene(options: DiceSceneOptions): SceneController {
  const appearance = useAppearanceStore();
  const parking = document.createElement('div');
  parking.className = 'scene-parking-place';
  const host = document.createElement('div');
  host.className = 'dice-scene';
  host.id = `dice-scene-${crypto.randomUUID()}`;
  parking.append(host);

  const renderer = createDiceRenderer({
    loadPackage: async () => (await import('@3d-dice/dice-box-threejs')) as DicePackage,
    textureUrls: { copper: copperUrl, bump: bumpUrl },
  });
  watch(
    () => appearance.diceHex,
    (color) => renderer.setDiceColor(color),
    { immediate: true },
  );
  const controller = createSceneController({
    renderer,
    host,
    parking,
    setWidth: options.setWidth,
    twoFrames: async () => {
      await nextFrame();
      await nextFrame();
    },
    onThrow: options.onThrow,
    onRest: options.onRest,
  });
  provide(DICE_SCENE, { host, parking, controller });

  onMounted(() => options.slot.value?.append(parking));
  onBeforeUnmount(() => controller.dispose());
  return controller;
}
