// The frame's polite announcement region: each roll's spoken text once its result shows, and
// whatever a page says.
import { nextTick, ref, watch, type Ref } from 'vue';
import { spokenText } from '../components/resultTexts';
import type { RollSoundController } from '../sound/rollSoundController';
import { useDiceStore } from '../stores/dice';
import { useSessionStore } from '../stores/session';
import { useShareStore } from '../stores/share';

export interface Announcements {
  /** The region's text. */
  text: Readonly<Ref<string>>;
  /** Announces the newest roll, unless its result is held back for the dice. */
  announceRoll(): Promise<void>;
}

export function useAnnouncements(rollSounds: Pick<RollSoundController, 'revealed'>): Announcements {
  const session = useSessionStore();
  const dice = useDiceStore();
  const share = useShareStore();
  const text = ref('');
  /** The roll (and whether it was held) last put into the region. */
  let announcedRoll = '';

  // The region is emptied first, so that a text equal to the last one is announced again.
  async function announceRoll(): Promise<void> {
    const count = session.rollCount;
    const hidden = dice.resultHidden;
    const key = `${count}:${hidden}`;
    if (key === announcedRoll) return;
    announcedRoll = key;
    text.value = '';
    if (hidden) return;
    rollSounds.revealed(count);
    share.revealed(count);
    await nextTick();
    if (session.rollCount === count && dice.resultHidden === hidden) {
      text.value = session.last ? spokenText(session.last) : '';
    }
  }

  watch(
    () => dice.resultHidden,
    (hidden, wasHidden) => {
      if (wasHidden && !hidden) void announceRoll();
    },
  );

  watch(
    () => session.spoken,
    async (spoken) => {
      text.value = '';
      await nextTick();
      if (session.spoken === spoken) text.value = spoken.text;
    },
  );

  return { text, announceRoll };
}
