// What the frame offers to every component below it.
import type { InjectionKey, Ref } from 'vue';
import type { SceneController } from '../dice/sceneController';

/** The current dice colour ("#rrggbb"), for the die icons on buttons. */
export const DICE_COLOR: InjectionKey<Readonly<Ref<string>>> = Symbol('dice colour');

/** Changes the popover's width tier; completes when the window has the new width. */
export const SET_WIDTH: InjectionKey<(width: number) => Promise<void>> = Symbol('set width');

/** The dice scene: its host element, the parking place it waits in, and its controller. */
export interface DiceScene {
  host: HTMLElement;
  parking: HTMLElement;
  controller: SceneController;
}

export const DICE_SCENE: InjectionKey<DiceScene> = Symbol('dice scene');
