// What the frame offers to every component below it.
import type { InjectionKey, Ref } from 'vue';

/** The current dice colour ("#rrggbb"), for the die icons on buttons. */
export const DICE_COLOR: InjectionKey<Readonly<Ref<string>>> = Symbol('dice colour');

/** Changes the popover's width tier; completes when the window has the new width. */
export const SET_WIDTH: InjectionKey<(width: number) => Promise<void>> = Symbol('set width');
