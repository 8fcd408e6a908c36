import { afterEach, beforeEach, describe, expect, it } from 'vitest';
import { createPinia, setActivePinia } from 'pinia';
import { createFakeBridge, setBridge, type FakeCall, type FakeHandler } from '../ipc/fake';
import type { PicturePlatform } from '../trayImage/encodeTrayImage';
import { IMAGE_MESSAGES } from '../trayImage/limits';
import { ONE_PIXEL, text } from '../trayImage/testPictures';
import { useAppearanceStore } from './appearance';

const JPEG = Uint8Array.from([0xff, 0xd8, 0xff, 0xdb, 1, 2]);

/** Decodes anything and encodes it as JPEG. */
const pictures: PicturePlatform = {
  naturalSize: async () => ({ width: 1, height: 1 }),
  decode: async (_, size) => ({ ...size, close: () => undefined }),
  encodeJpeg: async () => JPEG,
};

let calls: FakeCall[];

function backend(handlers: Record<string, FakeHandler>) {
  const bridge = createFakeBridge(handlers);
  calls = bridge.calls;
  setBridge(bridge);
}

beforeEach(() => setActivePinia(createPinia()));
afterEach(() => setBridge(null));

describe('the appearance store', () => {
  it('starts from the saved choices, or the defaults', () => {
    const appearance = useAppearanceStore();
    appearance.hydrate({ diceColor: '#ABCDEF', trayColor: 'wine', trayImage: true });
    expect([appearance.diceHex, appearance.trayHex, appearance.hasTrayImage]).toEqual(['#abcdef', '#4a1d29', true]);
    appearance.hydrate(undefined);
    expect([appearance.diceColor, appearance.trayColor, appearance.hasTrayImage]).toEqual([
      'copper',
      'dark-felt',
      false,
    ]);
  });

  it('shows a preview over the saved colour until it is chosen or dropped', async () => {
    backend({ save_appearance: () => null });
    const appearance = useAppearanceStore();
    appearance.previewDiceColor('#112233');
    appearance.previewTrayColor('#445566');
    appearance.previewTrayColor('wine'); // a preset is no preview
    expect([appearance.diceHex, appearance.trayHex]).toEqual(['#112233', '#445566']);
    await appearance.setDiceColor('#112233');
    expect([appearance.dicePreview, appearance.trayPreview]).toEqual([null, '#445566']);
    appearance.clearPreviews();
    expect([appearance.diceHex, appearance.trayHex]).toEqual(['#112233', '#402f26']);
    expect(calls.map((call) => call.args)).toEqual([{ diceColor: '#112233', trayColor: 'dark-felt' }]);
  });

  it('keeps a colour the backend did not save for this run, and says so', async () => {
    let refuse = true;
    backend({
      save_appearance: () => {
        if (refuse) throw new Error('not a color');
        return null;
      },
    });
    const appearance = useAppearanceStore();
    await appearance.setTrayColor('black');
    expect([appearance.trayHex, appearance.saveFailed]).toEqual(['#141414', true]);
    refuse = false;
    await appearance.setDiceColor('ruby');
    expect([appearance.diceHex, appearance.saveFailed]).toEqual(['#d0364c', false]);
    expect(calls.slice(-1)[0]?.args).toEqual({ diceColor: 'ruby', trayColor: 'black' });
  });

  describe('the tray picture', () => {
    it('stores the encoded JPEG and shows it', async () => {
      backend({ save_tray_image: () => null });
      const appearance = useAppearanceStore();
      appearance.imageMessage = 'an old message';
      expect(await appearance.chooseTrayImage(new File([ONE_PIXEL.png], 'one.png'), pictures)).toBe(true);
      expect(calls.map((call) => [call.kind, call.name, [...(call.bytes ?? [])]])).toEqual([
        ['invokeRaw', 'save_tray_image', [...JPEG]],
      ]);
      expect([appearance.hasTrayImage, appearance.trayImageUrl, appearance.imageMessage]).toEqual([
        true,
        'data:image/jpeg;base64,/9j/2wEC',
        '',
      ]);
    });

    it('keeps the previous picture when a new one is refused or not saved', async () => {
      let saving = 0;
      backend({
        save_tray_image: () => {
          saving += 1;
          throw new Error("Couldn't save the file: No space left on device");
        },
      });
      const appearance = useAppearanceStore();
      appearance.hasTrayImage = true;
      appearance.trayImageUrl = 'data:image/jpeg;base64,AAAA';
      expect(await appearance.chooseTrayImage(new File([text('<svg/>')], 'x.png'), pictures)).toBe(false);
      expect([appearance.imageMessage, saving]).toEqual([IMAGE_MESSAGES.svg, 0]);
      expect(await appearance.chooseTrayImage(new File([ONE_PIXEL.gif], 'one.gif'), pictures)).toBe(false);
      expect([appearance.imageMessage, saving]).toEqual(["Couldn't save the image.", 1]);
      expect([appearance.hasTrayImage, appearance.trayImageUrl]).toEqual([true, 'data:image/jpeg;base64,AAAA']);
    });

    it('removes the picture, or keeps it with a message of its own when that fails', async () => {
      let fail = true;
      backend({
        remove_tray_image: () => {
          if (fail) throw new Error('Permission denied');
          return null;
        },
      });
      const appearance = useAppearanceStore();
      appearance.hasTrayImage = true;
      appearance.trayImageUrl = 'data:image/jpeg;base64,AAAA';
      await appearance.removeTrayImage();
      expect([appearance.imageMessage, appearance.hasTrayImage, appearance.trayImageUrl]).toEqual([
        "Couldn't remove the image.",
        true,
        'data:image/jpeg;base64,AAAA',
      ]);
      fail = false;
      await appearance.removeTrayImage();
      expect([appearance.imageMessage, appearance.hasTrayImage, appearance.trayImageUrl]).toEqual(['', false, null]);
    });
  });
});
