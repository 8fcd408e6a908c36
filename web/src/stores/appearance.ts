import { defineStore } from 'pinia';
import { computed, ref } from 'vue';
import { contrastRatio } from '../color/color';
import { bytesToBase64 } from '../ipc/base64';
import * as commands from '../ipc/commands';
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

/** A custom colour in lower case, else the preset's colour, else the first preset's. */
export function colorOfChoice(choice: string, presets: readonly ColorPreset[]): string {
  if (CUSTOM_COLOR.test(choice)) return choice.toLowerCase();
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
      trayImageUrl.value = bytes.length > 0 ? `data:image/jpeg;base64,${bytesToBase64(bytes)}` : null;
    } catch {
      // No picture is shown; the stored flag stays as loaded.
    }
  }

  function clearPreviews(): void {
    dicePreview.value = null;
    trayPreview.value = null;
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
    loadTrayImage,
    clearPreviews,
  };
});
