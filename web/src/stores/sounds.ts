import { defineStore } from 'pinia';
import { ref } from 'vue';
import * as commands from '../ipc/commands';
import { soundPlayer } from '../sound/sharedPlayer';
import { soundDuration } from '../sound/soundDuration';
import type { NaturalSlot } from '../sound/soundPlayer';
import { boolOr, isRecord } from './readers';

export interface SoundSwitches {
  dice: boolean;
  naturalTwenty: boolean;
  naturalOne: boolean;
}

export type { NaturalSlot };

export const MAX_SOUND_BYTES = 2_097_152;
export const MAX_SOUND_SECONDS = 60;

export const SOUND_MESSAGES = {
  tooLarge: 'That sound file is larger than 2 MB.',
  cannotPlay: "That file can't be played.",
  tooLong: 'Choose a sound shorter than a minute.',
  saveFailed: "Couldn't save the sound.",
  removeFailed: "Couldn't go back to the default sound.",
} as const;

const FILE_SLOTS: Readonly<Record<NaturalSlot, commands.SoundFileSlot>> = {
  twenty: 'natural-20',
  one: 'natural-1',
};

const SLOTS: readonly NaturalSlot[] = ['twenty', 'one'];

/** What chooseSound needs of a chosen file. */
export interface SoundFile {
  readonly size: number;
  arrayBuffer(): Promise<ArrayBuffer>;
}

export const useSoundsStore = defineStore('sounds', () => {
  const switches = ref<SoundSwitches>({ dice: true, naturalTwenty: true, naturalOne: true });
  /** A custom sound file is saved for the slot. */
  const custom = ref<Record<NaturalSlot, boolean>>({ twenty: false, one: false });
  /** The last message about choosing or removing a custom sound. */
  const message = ref('');
  const saveFailed = ref(false);
  const preloaded = ref(false);
  /** The slot's custom sound was fetched into the player, or is being fetched. */
  const loadedCustom = ref<Record<NaturalSlot, boolean>>({ twenty: false, one: false });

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
    if (preloaded.value) void loadCustom();
  }

  async function save(): Promise<void> {
    try {
      await commands.saveSounds(switches.value);
      saveFailed.value = false;
    } catch {
      saveFailed.value = true;
    }
  }

  async function setDice(on: boolean): Promise<void> {
    switches.value.dice = on;
    if (on) preload();
    await save();
  }

  async function setNatural(slot: NaturalSlot, on: boolean): Promise<void> {
    switches.value[slot === 'twenty' ? 'naturalTwenty' : 'naturalOne'] = on;
    await save();
  }

  /** Once, while the dice sounds are on: the built-in clips and the saved custom sounds. */
  function preload(): void {
    if (preloaded.value || !switches.value.dice) return;
    preloaded.value = true;
    void soundPlayer().preload();
    void loadCustom();
  }

  async function loadCustom(): Promise<void> {
    for (const slot of SLOTS) {
      if (!custom.value[slot] || loadedCustom.value[slot]) continue;
      loadedCustom.value[slot] = true;
      try {
        const bytes = await commands.loadSound(FILE_SLOTS[slot]);
        if (bytes.byteLength === 0) continue;
        const { clip } = await soundPlayer().decode(bytes);
        soundPlayer().setCustom(slot, clip);
      } catch {
        // The built-in sound stays.
      }
    }
  }

  /** Checks, stores and uses a chosen file; false with `message` set when it is refused. */
  async function chooseSound(slot: NaturalSlot, file: SoundFile): Promise<boolean> {
    message.value = '';
    const refuse = (text: string): false => {
      message.value = text;
      return false;
    };
    if (file.size > MAX_SOUND_BYTES) return refuse(SOUND_MESSAGES.tooLarge);
    let bytes: ArrayBuffer;
    try {
      bytes = await file.arrayBuffer();
    } catch {
      return refuse(SOUND_MESSAGES.cannotPlay);
    }
    const estimate = soundDuration(bytes);
    if (estimate !== null && estimate > MAX_SOUND_SECONDS) return refuse(SOUND_MESSAGES.tooLong);
    let decoded;
    try {
      decoded = await soundPlayer().decode(bytes);
    } catch {
      return refuse(SOUND_MESSAGES.cannotPlay);
    }
    if (decoded.seconds > MAX_SOUND_SECONDS) return refuse(SOUND_MESSAGES.tooLong);
    try {
      await commands.saveSound(FILE_SLOTS[slot], bytes);
    } catch {
      return refuse(SOUND_MESSAGES.saveFailed);
    }
    soundPlayer().setCustom(slot, decoded.clip);
    custom.value[slot] = true;
    loadedCustom.value[slot] = true;
    return true;
  }

  /** Removes the slot's custom sound; the built-in one plays again. */
  async function useDefault(slot: NaturalSlot): Promise<void> {
    message.value = '';
    try {
      await commands.removeSound(FILE_SLOTS[slot]);
    } catch {
      message.value = SOUND_MESSAGES.removeFailed;
      return;
    }
    soundPlayer().setCustom(slot, null);
    custom.value[slot] = false;
    loadedCustom.value[slot] = false;
  }

  /** The preview: the slot's natural sound, whatever the switches say. */
  async function play(slot: NaturalSlot): Promise<void> {
    // With the dice sounds off nothing was preloaded: fetch a custom sound saved earlier first.
    await loadCustom();
    soundPlayer().stopAll();
    soundPlayer().natural(slot);
  }

  return {
    switches,
    custom,
    message,
    saveFailed,
    preloaded,
    loadedCustom,
    hydrate,
    save,
    setDice,
    setNatural,
    preload,
    loadCustom,
    chooseSound,
    useDefault,
    play,
  };
});
