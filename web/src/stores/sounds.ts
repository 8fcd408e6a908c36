import { defineStore } from 'pinia';
import { ref } from 'vue';
import { boolOr, isRecord } from './readers';

export interface SoundSwitches {
  dice: boolean;
  naturalTwenty: boolean;
  naturalOne: boolean;
}

export const useSoundsStore = defineStore('sounds', () => {
  const switches = ref<SoundSwitches>({ dice: true, naturalTwenty: true, naturalOne: true });
  /** A custom sound file is saved for the slot. */
  const custom = ref({ twenty: false, one: false });
  const message = ref('');
  const saveFailed = ref(false);

  function hydrate(saved: unknown): void {
    const record = isRecord(saved) ? saved : {};
    switches.value = {
      dice: boolOr(record, 'dice', true),
      naturalTwenty: boolOr(record, 'naturalTwenty', true),
      naturalOne: boolOr(record, 'naturalOne', true),
    };
    custom.value = {
      twenty: boolOr(record, 'customNaturalTwenty', false),
      one: boolOr(record, 'customNaturalOne', false),
    };
  }

  return { switches, custom, message, saveFailed, hydrate };
});
