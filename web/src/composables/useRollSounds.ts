// The frame's sound side: the roll-sound controller over the interface's one player, audio
// unlocked by any press while the dice sounds are on, and the player closed with the frame.
import { onBeforeUnmount, onMounted } from 'vue';
import { RollSoundController } from '../sound/rollSoundController';
import { soundPlayer } from '../sound/sharedPlayer';
import { useSoundsStore } from '../stores/sounds';

const GESTURES = ['pointerdown', 'keydown'] as const;

export function useRollSounds(): RollSoundController {
  const sounds = useSoundsStore();
  const player = soundPlayer();
  const controller = new RollSoundController(player, () => sounds.switches);

  // The platform lets audio start only after a gesture: seen before any handler can stop it.
  function unlock(): void {
    if (sounds.switches.dice) player.unlock();
  }

  onMounted(() => {
    for (const type of GESTURES) document.addEventListener(type, unlock, { capture: true, passive: true });
  });
  onBeforeUnmount(() => {
    for (const type of GESTURES) document.removeEventListener(type, unlock, { capture: true });
    player.close();
  });

  return controller;
}
