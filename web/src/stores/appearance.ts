import { defineStore } from 'pinia';
import { computed, ref } from 'vue';
import { contrastRatio } from '../color/color';
import { bytesToBase64 } from '../ipc/base64';
import * as commands from '../ipc/commands';
import { browserPictures } from '../trayImage/browserPictures';
import { encodeTrayImage, type PicturePlatform } from '../trayImage/encodeTrayImage';
import { IMAGE_MESSAGES } from '../trayImage/limits';
import { isRecord } from './readers';

export interface ColorPreset {
  id: string;
  name: string;
  color: string;
}

export const DICE_PRESETS: readonly ColorPreset[] = [
  { id: 'copper', name: 'Copper', color: '#d67a3e' },
  { id: 'bone', name: 'Bone', color: '#e8dcc4' },
  { id: 'onyx', name: 'Onyx', color: '#4a4d57' },
  { id: 'emerald', name: 'Emerald', color: '#2e9c68' },
  { id: 'sapphire', name: 'Sapphire', color: '#3f78dc' },
  { id: 'ruby', name: 'Ruby', color: '#d0364c' },
  { id: 'amethyst', name: 'Amethyst', color: '#9a66d0' },
  { id: 'gold', name: 'Gold', color: '#e0b23a' },
];

export const TRAY_PRESETS: readonly ColorPreset[] = [
  { id: 'dark-felt', name: 'Dark felt', color: '#402f26' },
  { id: 'green-felt', name: 'Green felt', color: '#1f4a33' },
  { id: 'blue-felt', name: 'Blue felt', color: '#1d3754' },
  { id: 'teal-felt', name: 'Teal felt', color: '#16464a' },
  { id: 'wine', name: 'Wine', color: '#4a1d29' },
  { id: 'slate', name: 'Slate', color: '#2f3640' },
  { id: 'wood', name: 'Wood', color: '#5a3a22' },
  { id: 'black', name: 'Black', color: '#141414' },
];

const CUSTOM_COLOR = /^#[0-9a-fA-F]{6}$/;

/** "#" and six hexadecimal digits, either case: a colour of the user's own. */
export function isCustomColor(choice: string): boolean {
  return CUSTOM_COLOR.test(choice);
}

function jpegDataUrl(bytes: Uint8Array): string {
  return `data:image/jpeg;base64,${bytesToBase64(bytes)}`;
}

/** A custom colour in lower case, else the preset's colour, else the first preset's. */
export function colorOfChoice(choice: string, presets: readonly ColorPreset[]): string {
  if (isCustomColor(choice)) return choice.toLowerCase();
  return (presets.find((preset) => preset.id === choice) ?? presets[0]!).color;
}

export const useAppearanceStore = defineStore('appearance', () => {
  const diceColor = ref('copper');
  const trayColor = ref('dark-felt');
  const dicePreview = ref<string | null>(null);
  const trayPreview = ref<string | null>(null);
  const hasTrayImage = ref(false);
  const trayImageUrl = ref<string | null>(null);
  const imageMessage = ref('');
  const saveFailed = ref(false);

  const diceHex = computed(() => colorOfChoice(dicePreview.value ?? diceColor.value, DICE_PRESETS));
  const trayHex = computed(() => colorOfChoice(trayPreview.value ?? trayColor.value, TRAY_PRESETS));
  const hardToSee = computed(() => trayImageUrl.value === null && contrastRatio(diceHex.value, trayHex.value) < 1.8);

  function hydrate(saved: unknown): void {
    const record = isRecord(saved) ? saved : {};
    diceColor.value = typeof record['diceColor'] === 'string' ? record['diceColor'] : 'copper';
    trayColor.value = typeof record['trayColor'] === 'string' ? record['trayColor'] : 'dark-felt';
    hasTrayImage.value = record['trayImage'] === true;
  }

  async function loadTrayImage(): Promise<void> {
    if (!hasTrayImage.value) return;
    try {
      const bytes = new Uint8Array(await commands.loadTrayImage());
      trayImageUrl.value = bytes.length > 0 ? jpegDataUrl(bytes) : null;
    } catch {
      // No picture is shown; the stored flag stays as loaded.
    }
  }

  async function save(): Promise<void> {
    try {
      await commands.saveAppearance(diceColor.value, trayColor.value);
      saveFailed.value = false;
    } catch {
      saveFailed.value = true;
    }
  }

  function previewDiceColor(color: string): void {
    if (isCustomColor(color)) dicePreview.value = color;
  }

  function previewTrayColor(color: string): void {
    if (isCustomColor(color)) trayPreview.value = color;
  }

  function clearPreviews(): void {
    dicePreview.value = null;
    trayPreview.value = null;
  }

  function setDiceColor(choice: string): Promise<void> {
    diceColor.value = choice;
    dicePreview.value = null;
    return save();
  }

  function setTrayColor(choice: string): Promise<void> {
    trayColor.value = choice;
    trayPreview.value = null;
    return save();
  }

  /** True when the file became the tray picture; otherwise `imageMessage` says why not. */
  async function chooseTrayImage(file: Blob, pictures: PicturePlatform = browserPictures): Promise<boolean> {
    imageMessage.value = '';
    const encoded = await encodeTrayImage(file, pictures);
    if (!encoded.ok) {
      imageMessage.value = encoded.message;
      return false;
    }
    try {
      await commands.saveTrayImage(encoded.jpeg);
    } catch {
      imageMessage.value = IMAGE_MESSAGES.saveFailed;
      return false;
    }
    hasTrayImage.value = true;
    trayImageUrl.value = jpegDataUrl(encoded.jpeg);
    return true;
  }

  async function removeTrayImage(): Promise<void> {
    imageMessage.value = '';
    try {
      await commands.removeTrayImage();
    } catch {
      imageMessage.value = IMAGE_MESSAGES.removeFailed;
      return;
    }
    hasTrayImage.value = false;
    trayImageUrl.value = null;
  }

  return {
    diceColor,
    trayColor,
    dicePreview,
    trayPreview,
    hasTrayImage,
    trayImageUrl,
    imageMessage,
    saveFailed,
    diceHex,
    trayHex,
    hardToSee,
    hydrate,
    save,
    previewDiceColor,
    previewTrayColor,
    clearPreviews,
    setDiceColor,
    setTrayColor,
    loadTrayImage,
    chooseTrayImage,
    removeTrayImage,
  };
});
