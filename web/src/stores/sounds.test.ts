import { afterEach, beforeEach, describe, expect, it } from 'vitest';
import { flushPromises } from '@vue/test-utils';
import { createPinia, setActivePinia } from 'pinia';
import { createFakeBridge, setBridge, type FakeCall, type FakeHandler } from '../ipc/fake';
import { setSoundPlayer } from '../sound/sharedPlayer';
import { FakeClip, RecordingContext } from '../sound/recordingAudio';
import { SoundPlayer } from '../sound/soundPlayer';
import { SOUND_MESSAGES, useSoundsStore, type SoundFile } from './sounds';

const ascii = (value: string): number[] => [...value].map((c) => c.charCodeAt(0));
const le32 = (n: number): number[] => [n & 255, (n >>> 8) & 255, (n >>> 16) & 255, (n >>> 24) & 255];
const be32 = (n: number): number[] => le32(n).reverse();

/** A WAV file of `size` bytes playing `byteRate` bytes a second, its samples a ramp. */
function wavOfSize(size: number, byteRate = 88200): Uint8Array {
  const bytes = Uint8Array.from({ length: size }, (_v, i) => i % 251);
  bytes.set([
    ...ascii('RIFFxxxxWAVEfmt '),
    ...le32(16),
    1,
    0,
    1,
    0,
    ...le32(44100),
    ...le32(byteRate),
    2,
    0,
    16,
    0,
    ...ascii('data'),
    ...le32(size - 44),
  ]);
  return bytes;
}

/** An MP3 whose Xing frame count says 61 seconds. */
const LONG_MP3 = new Uint8Array([
  0xff,
  0xfb,
  0x90,
  0x00,
  ...new Array<number>(32).fill(0),
  ...ascii('Xing'),
  ...be32(1),
  ...be32(2336),
  0,
  0,
]);

/** Bytes no header describes; the fake context decodes them to `seconds` by their first byte. */
const opaque = (seconds: number): Uint8Array => new Uint8Array([seconds, 1, 2, 3]);

function file(bytes: Uint8Array, size = bytes.length): SoundFile & { reads: number } {
  const chosen = {
    size,
    reads: 0,
    arrayBuffer: () => {
      chosen.reads++;
      return Promise.resolve(bytes.slice().buffer);
    },
  };
  return chosen;
}

function setup(handlers: Record<string, FakeHandler> = {}) {
  const context = new RecordingContext({
    decode: (bytes) => {
      if (bytes[0] === 0xee) throw new DOMException('Unable to decode audio data', 'EncodingError');
      // WAVs decode to 30 s, the rest to as many seconds as their first byte says.
      const seconds = bytes[0] === ascii('R')[0] ? 30 : bytes[0]!;
      return new FakeClip(1, seconds * 1000, 1000, `decoded ${seconds}`);
    },
  });
  setSoundPlayer(
    new SoundPlayer({
      createContext: () => context,
      loadClips: () => Promise.resolve({ HIT_CLIPS: [btoa('h')], SURFACE_CLIPS: [btoa('s')] }),
      random: () => 0,
    }),
  );
  const bridge = createFakeBridge({
    save_sounds: () => null,
    save_sound: () => null,
    remove_sound: () => null,
    load_sound: () => new Uint8Array(opaque(3)),
    ...handlers,
  });
  setBridge(bridge);
  const sounds = useSoundsStore();
  /** The backend calls, without the shell's. */
  const calls = (): FakeCall[] => bridge.calls.filter((call) => call.kind !== 'shell');
  /** The clip the natural sound of `slot` plays now; null for the built-in tones. */
  const natural = async (slot: 'twenty' | 'one') => {
    const before = context.sources().length;
    await sounds.play(slot);
    const source = context.sources()[before];
    return source ? { clip: (source.buffer as FakeClip).name, seconds: source.buffer!.duration } : null;
  };
  return { context, sounds, calls, natural };
}

beforeEach(() => setActivePinia(createPinia()));
afterEach(() => {
  setBridge(null);
  setSoundPlayer(null);
});

describe('choosing a custom sound', () => {
  it('stores a file of exactly 2 MB unchanged and plays its first 5 s', async () => {
    const { sounds, calls, natural } = setup();
    const bytes = wavOfSize(2_097_152);
    expect(await sounds.chooseSound('twenty', file(bytes))).toBe(true);
    const [save] = calls();
    expect([save!.name, save!.headers, save!.bytes!.length]).toEqual([
      'save_sound',
      { slot: 'natural-20' },
      bytes.length,
    ]);
    expect(save!.bytes!.every((value, i) => value === bytes[i])).toBe(true);
    expect([sounds.message, sounds.custom, sounds.loadedCustom]).toEqual([
      '',
      { twenty: true, one: false },
      { twenty: true, one: false },
    ]);
    expect(await natural('twenty')).toEqual({ clip: '', seconds: 5 });
    expect(await natural('one')).toBeNull();
  });

  it.each<[string, SoundFile | (() => SoundFile), string, number]>([
    ['one byte over 2 MB', file(new Uint8Array(4), 2_097_153), SOUND_MESSAGES.tooLarge, 0],
    [
      'a file that cannot be read',
      { size: 10, arrayBuffer: () => Promise.reject(new DOMException('gone', 'NotReadableError')) },
      SOUND_MESSAGES.cannotPlay,
      0,
    ],
    ['a 61 s MP3, by its Xing frame count', file(LONG_MP3), SOUND_MESSAGES.tooLong, 0],
    ['a 61 s WAV, by its header', file(wavOfSize(44 + 61 * 8000, 8000)), SOUND_MESSAGES.tooLong, 0],
    ['bytes that do not decode', file(new Uint8Array([0xee, 0, 0])), SOUND_MESSAGES.cannotPlay, 1],
    ['a 61 s file that only decoding measures', file(opaque(61)), SOUND_MESSAGES.tooLong, 1],
  ])('refuses %s', async (_name, chosen, message, decodes) => {
    const { context, sounds, calls } = setup();
    expect(await sounds.chooseSound('one', typeof chosen === 'function' ? chosen() : chosen)).toBe(false);
    expect([sounds.message, context.decoded.length, calls(), sounds.custom.one]).toEqual([message, decodes, [], false]);
  });

  it('takes a 60 s file', async () => {
    const { sounds } = setup();
    expect(await sounds.chooseSound('one', file(opaque(60)))).toBe(true);
  });

  it('says so when saving fails, keeping the built-in sound', async () => {
    const { sounds, natural } = setup({
      save_sound: () => {
        throw new Error("Couldn't save the file: No space left on device");
      },
    });
    expect(await sounds.chooseSound('twenty', file(opaque(2)))).toBe(false);
    expect([sounds.message, sounds.custom.twenty]).toEqual([SOUND_MESSAGES.saveFailed, false]);
    expect(await natural('twenty')).toBeNull();
  });

  it('clears the last message when the next choice starts', async () => {
    const { sounds } = setup();
    await sounds.chooseSound('one', file(opaque(61)));
    const next = sounds.chooseSound('one', file(opaque(1)));
    expect(sounds.message).toBe('');
    expect(await next).toBe(true);
  });
});

describe('going back to the default sound', () => {
  it('removes the file and plays the built-in sound again', async () => {
    const { sounds, calls, natural } = setup();
    await sounds.chooseSound('one', file(opaque(2)));
    await sounds.useDefault('one');
    expect(calls().map(({ name, args }) => [name, args])).toEqual([
      ['save_sound', {}],
      ['remove_sound', { slot: 'natural-1' }],
    ]);
    expect([sounds.custom.one, sounds.loadedCustom.one, sounds.message]).toEqual([false, false, '']);
    expect(await natural('one')).toBeNull();
  });

  it('keeps the custom sound when removing fails', async () => {
    const { sounds, natural } = setup({
      remove_sound: () => {
        throw new Error('Permission denied');
      },
    });
    await sounds.chooseSound('twenty', file(opaque(2)));
    await sounds.useDefault('twenty');
    expect([sounds.message, sounds.custom.twenty]).toEqual([SOUND_MESSAGES.removeFailed, true]);
    expect(await natural('twenty')).toEqual({ clip: 'decoded 2', seconds: 2 });
  });
});

describe('preloading', () => {
  it('loads the clips and the saved custom sounds once, while the dice sounds are on', async () => {
    const { context, sounds, calls, natural } = setup();
    sounds.hydrate({ dice: false, customNaturalTwenty: true });
    sounds.preload();
    await flushPromises();
    expect([sounds.preloaded, context.decoded.length]).toEqual([false, 0]);

    await sounds.setDice(true);
    sounds.preload();
    await flushPromises();
    expect(calls().map(({ name, args }) => [name, args])).toEqual([
      ['load_sound', { slot: 'natural-20' }],
      ['save_sounds', { dice: true, naturalTwenty: true, naturalOne: true }],
    ]);
    expect(context.decoded.map((bytes) => bytes[0])).toEqual(['h'.charCodeAt(0), 's'.charCodeAt(0), 3]);
    expect(await natural('twenty')).toEqual({ clip: 'decoded 3', seconds: 3 });
  });

  it('fetches custom sounds named by a later load, skipping an empty reply and a failed one', async () => {
    const { sounds, calls, natural } = setup({
      load_sound: ({ args }) => {
        if (args['slot'] === 'natural-1') throw new Error('unreadable');
        return new Uint8Array();
      },
    });
    sounds.preload();
    sounds.hydrate({ customNaturalTwenty: true, customNaturalOne: true });
    await flushPromises();
    expect(calls().map(({ args }) => args['slot'])).toEqual(['natural-20', 'natural-1']);
    expect(sounds.loadedCustom).toEqual({ twenty: true, one: true });
    expect([await natural('twenty'), await natural('one')]).toEqual([null, null]);
  });
});

describe('the switches', () => {
  it('saves all three and notes a failed save', async () => {
    let fail = true;
    const { sounds, calls } = setup({
      save_sounds: () => {
        if (fail) throw new Error('Read-only file system');
        return null;
      },
    });
    await sounds.setNatural('one', false);
    expect([sounds.switches.naturalOne, sounds.saveFailed]).toEqual([false, true]);
    fail = false;
    await sounds.setDice(false);
    expect([sounds.saveFailed, sounds.preloaded]).toEqual([false, false]);
    expect(calls().map(({ args }) => args)).toEqual([
      { dice: true, naturalTwenty: true, naturalOne: false },
      { dice: false, naturalTwenty: true, naturalOne: false },
    ]);
  });

  it('previews a natural sound with the dice sounds off, a custom one saved earlier too', async () => {
    const { context, sounds, natural } = setup();
    sounds.hydrate({ dice: false, naturalOne: false, customNaturalOne: true });
    await sounds.play('twenty');
    expect(context.oscillators()).toHaveLength(3);
    expect(await natural('one')).toEqual({ clip: 'decoded 3', seconds: 3 });
  });
});
