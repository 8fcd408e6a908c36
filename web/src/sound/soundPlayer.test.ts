import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { FakeClip, RecordingContext, type RecordedNode, type RecordingOptions } from './recordingAudio';
import { SoundPlayer, STATE_REQUEST_MS, type ClipsModule } from './soundPlayer';

/** Clips whose one byte names them: hits 1 to 6, surfaces 11 to 14. */
const clipText = (n: number): string => btoa(String.fromCharCode(n));
const CLIPS: ClipsModule = {
  HIT_CLIPS: [1, 2, 3, 4, 5, 6].map(clipText),
  SURFACE_CLIPS: [11, 12, 13, 14].map(clipText),
};

function setup(options: RecordingOptions & { random?: number[]; clips?: () => Promise<ClipsModule> } = {}) {
  const context = new RecordingContext(options);
  const draws = [...(options.random ?? [])];
  const player = new SoundPlayer({
    createContext: () => context,
    loadClips: options.clips ?? (() => Promise.resolve(CLIPS)),
    random: () => draws.shift() ?? 0,
  });
  return { context, player };
}

/** Each started sound: its clip's name (or oscillator), start time and gain events. */
function started(context: RecordingContext) {
  return context.sources().map((source) => ({
    clip: (source.buffer as FakeClip).name,
    at: source.startedAt,
    gain: context.gainOf(source).gain.events,
  }));
}

/** Times and values to 9 decimals, so that sums like 10 + 0.9 + 0.05 compare as written. */
function rounded<T>(value: T): T {
  if (typeof value === 'number') return (Math.round(value * 1e9) / 1e9) as T;
  if (Array.isArray(value)) return value.map(rounded) as T;
  if (value && typeof value === 'object') {
    return Object.fromEntries(Object.entries(value).map(([key, item]) => [key, rounded(item)])) as T;
  }
  return value;
}

async function flush(): Promise<void> {
  await vi.advanceTimersByTimeAsync(0);
}

beforeEach(() => vi.useFakeTimers());
afterEach(() => vi.useRealTimers());

describe('the mixing chain', () => {
  it('sends every sound through a gain of 0.8 and one compressor, made once', async () => {
    const { context, player } = setup();
    await player.preload();
    player.roll();
    player.natural('twenty');
    const [master, compressor] = context.nodes as [RecordedNode & { gain: { value: number } }, RecordedNode];
    expect(master.kind).toBe('gain');
    expect(master.gain.value).toBe(0.8);
    expect(master.outputs).toEqual([compressor]);
    expect(compressor.outputs).toEqual([context.destination]);
    expect(context.nodes.filter((node) => node.kind === 'compressor')).toHaveLength(1);
    const settings = compressor as unknown as Record<string, { value: number }>;
    expect(['threshold', 'knee', 'ratio', 'attack', 'release'].map((name) => settings[name]!.value)).toEqual([
      -6, 0, 20, 0.002, 0.15,
    ]);
    for (const sound of [...context.sources(), ...context.oscillators()]) {
      expect(context.gainOf(sound).outputs).toEqual([master]);
    }
  });
});

describe('the dice sounds', () => {
  it.each<[string, (player: SoundPlayer) => void, number[], ReturnType<typeof started>]>([
    ['one hit', (p) => p.hits(1), [0], [{ clip: '1', at: 10, gain: [['set', 0.55, 10]] }]],
    [
      'three hits: a second, softer one 45 to 85 ms later',
      (p) => p.hits(3),
      [0.5, 0.5, 0.99],
      [
        { clip: '4', at: 10, gain: [['set', 0.65, 10]] },
        { clip: '6', at: 10.065, gain: [['set', 0.52, 10.065]] },
      ],
    ],
    [
      'many hits, capped at 0.9',
      (p) => p.hits(9),
      [0, 0, 0],
      [
        { clip: '1', at: 10, gain: [['set', 0.9, 10]] },
        { clip: '2', at: 10.045, gain: [['set', 0.72, 10.045]] },
      ],
    ],
    [
      'two dice landing: the surface alone',
      (p) => p.landing(2),
      [0.3],
      [{ clip: '12', at: 10, gain: [['set', 0.65, 10]] }],
    ],
    [
      'three dice landing add a hit',
      (p) => p.landing(3),
      [0.3, 0.9],
      [
        { clip: '12', at: 10, gain: [['set', 0.7, 10]] },
        { clip: '6', at: 10.045, gain: [['set', 0.45, 10.045]] },
      ],
    ],
    [
      'a roll without animation',
      (p) => p.roll(),
      [0.75, 0.2],
      [
        { clip: '14', at: 10, gain: [['set', 0.6, 10]] },
        { clip: '2', at: 10.045, gain: [['set', 0.5, 10.045]] },
      ],
    ],
  ])('%s', async (_name, play, random, expected) => {
    const { context, player } = setup({ random });
    await player.preload();
    play(player);
    expect(rounded(started(context))).toEqual(expected);
  });

  it('never plays the same clip of a list twice in a row', async () => {
    const { context, player } = setup({ random: [0, 0, 0, 0, 0.99, 0.99] });
    await player.preload();
    for (let i = 0; i < 6; i++) player.landing(1);
    expect(started(context).map(({ clip }) => clip)).toEqual(['11', '12', '11', '12', '14', '11']);
  });

  it('is silent when the clips could not be loaded, and leaves out a clip that does not decode', async () => {
    const broken = setup({ clips: () => Promise.reject(new Error('chunk missing')) });
    await broken.player.preload();
    broken.player.roll();
    expect(broken.context.sources()).toEqual([]);

    const { context, player } = setup({
      decode: (bytes) => {
        if (bytes[0] === 1) throw new DOMException('bad', 'EncodingError');
        return new FakeClip(1, 4800, 48000, String(bytes[0]));
      },
    });
    await player.preload();
    await player.preload();
    expect(context.decoded.map((bytes) => bytes[0])).toEqual([1, 2, 3, 4, 5, 6, 11, 12, 13, 14]);
    player.hits(1);
    expect(started(context)[0]!.clip).toBe('2');
  });

  it('loads the clips once a context can be made', async () => {
    const context = new RecordingContext();
    let available = false;
    const loadClips = vi.fn(() => Promise.resolve(CLIPS));
    const player = new SoundPlayer({
      createContext: () => {
        if (!available) throw new Error('no audio');
        return context;
      },
      loadClips,
      random: () => 0,
    });
    await player.preload();
    player.hits(1);
    expect(loadClips).not.toHaveBeenCalled();
    available = true;
    await player.preload();
    expect(loadClips).toHaveBeenCalledTimes(1);
    expect(context.decoded).toHaveLength(10);
  });
});

describe('the natural sounds', () => {
  it('chimes three sine tones for a natural 20', () => {
    const { context, player } = setup();
    player.natural('twenty');
    expect(
      rounded(
        context.oscillators().map((tone) => ({
          type: tone.type,
          frequency: tone.frequency.events,
          gain: context.gainOf(tone).gain.events,
          start: tone.startedAt,
          stop: tone.stoppedAt,
        })),
      ),
    ).toEqual([
      {
        type: 'sine',
        frequency: [['set', 1318.5, 10]],
        gain: [
          ['set', 0.0001, 10],
          ['exponential', 0.2, 10.008],
          ['exponential', 0.0001, 10.9],
        ],
        start: 10,
        stop: 10.95,
      },
      {
        type: 'sine',
        frequency: [['set', 2637, 10]],
        gain: [
          ['set', 0.0001, 10],
          ['exponential', 0.05, 10.008],
          ['exponential', 0.0001, 10.35],
        ],
        start: 10,
        stop: 10.4,
      },
      {
        type: 'sine',
        frequency: [['set', 1975.5, 10.09]],
        gain: [
          ['set', 0.0001, 10.09],
          ['exponential', 0.18, 10.098],
          ['exponential', 0.0001, 10.99],
        ],
        start: 10.09,
        stop: 11.04,
      },
    ]);
  });

  it('glides two tones down for a natural 1', () => {
    const { context, player } = setup();
    player.natural('one');
    expect(
      rounded(
        context.oscillators().map((tone) => [tone.type, tone.frequency.events, context.gainOf(tone).gain.events[1]]),
      ),
    ).toEqual([
      [
        'triangle',
        [
          ['set', 196, 10],
          ['exponential', 98, 10.7],
        ],
        ['exponential', 0.35, 10.008],
      ],
      [
        'sine',
        [
          ['set', 98, 10],
          ['exponential', 82.4, 10.8],
        ],
        ['exponential', 0.25, 10.008],
      ],
    ]);
  });

  it('plays a custom clip for 5 s, fading out over the last 0.3 s, and the tones again once it is removed', async () => {
    const { context, player } = setup({ decode: () => new FakeClip(2, 30 * 44100, 44100, 'custom') });
    const decoded = await player.decode(new Uint8Array([1, 2, 3]));
    expect([decoded.seconds, decoded.clip.length, decoded.clip.numberOfChannels]).toEqual([30, 5 * 44100, 2]);
    player.setCustom('twenty', decoded.clip);
    player.natural('twenty');
    const [source] = context.sources();
    expect(source!.buffer).toBe(decoded.clip);
    expect([source!.startedAt, source!.stoppedAt, context.gainOf(source!).gain.events]).toEqual([
      10,
      15,
      [
        ['set', 0.9, 10],
        ['set', 0.9, 14.7],
        ['linear', 0, 15],
      ],
    ]);
    // The other slot keeps its built-in tones.
    player.natural('one');
    expect(context.oscillators()).toHaveLength(2);
    player.setCustom('twenty', null);
    player.natural('twenty');
    expect([context.sources().length, context.oscillators().length]).toEqual([1, 5]);
  });
});

describe('decoding a custom sound', () => {
  it('keeps a short clip whole and leaves the caller its bytes', async () => {
    const clip = new FakeClip(1, 48000 * 2, 48000);
    const { player } = setup({ decode: () => clip });
    const bytes = new Uint8Array([7, 8, 9]).buffer;
    expect(await player.decode(bytes)).toEqual({ clip, seconds: 2 });
    expect(bytes.byteLength).toBe(3);
  });

  it('cuts a long clip to its first 5 s of samples', async () => {
    const long = new FakeClip(1, 44100 * 8, 44100);
    long.getChannelData(0).forEach((_v, i, data) => (data[i] = i));
    const { player } = setup({ decode: () => long });
    const { clip } = await player.decode(new Uint8Array([1]));
    expect([clip.getChannelData(0)[0], clip.getChannelData(0)[5 * 44100 - 1]]).toEqual([0, 5 * 44100 - 1]);
  });

  it('fails for bytes the platform cannot decode, and without audio', async () => {
    const { player } = setup({
      decode: () => {
        throw new DOMException('Unable to decode audio data', 'EncodingError');
      },
    });
    await expect(player.decode(new Uint8Array([1]))).rejects.toThrow('Unable to decode audio data');
    const silent = new SoundPlayer({
      createContext: () => {
        throw new Error('no audio');
      },
      loadClips: () => Promise.resolve(CLIPS),
      random: () => 0,
    });
    await expect(silent.decode(new Uint8Array([1]))).rejects.toThrow('Sound is not available.');
  });
});

describe('the audio context', () => {
  it('ends blocked when it cannot start before a gesture, and starts on unlock', async () => {
    const { context, player } = setup({ state: 'suspended', resume: 'hang' });
    void player.preload();
    expect(context.requests).toEqual(['resume']);
    await vi.advanceTimersByTimeAsync(STATE_REQUEST_MS);
    // Blocked: showing the popover again does not retry, a gesture does.
    await flush();
    expect(context.requests).toEqual(['resume']);
    context.resumeAnswer = 'resolve';
    player.unlock();
    await flush();
    expect([context.requests, context.state]).toEqual([['resume', 'resume'], 'running']);
  });

  it('counts a refused resume as failed at once, and resume() tries again', async () => {
    const { context, player } = setup({ state: 'suspended', resume: 'reject' });
    await player.preload();
    await flush();
    expect(context.requests).toEqual(['resume']);
    player.unlock();
    await flush();
    expect(context.requests).toEqual(['resume', 'resume']);
    context.resumeAnswer = 'resolve';
    player.resume();
    await flush();
    expect(context.state).toBe('running');
  });

  it('suspends while hidden, stopping every sound, and runs again when shown', async () => {
    const { context, player } = setup();
    await player.preload();
    player.roll();
    player.suspend();
    expect(context.sources().map((source) => source.cut)).toEqual([true, true]);
    await flush();
    expect([context.requests, context.state]).toEqual([['suspend'], 'suspended']);
    player.resume();
    await flush();
    expect([context.requests, context.state]).toEqual([['suspend', 'resume'], 'running']);
  });

  it('asks once at a time and looks again after each request', async () => {
    const { context, player } = setup({ suspend: 'hang' });
    await player.preload();
    player.suspend();
    player.resume();
    player.suspend();
    expect(context.requests).toEqual(['suspend']);
    await vi.advanceTimersByTimeAsync(STATE_REQUEST_MS);
    // Still running after the request that never answered: wanted suspended, asked again once.
    expect(context.requests).toEqual(['suspend', 'suspend']);
    await vi.advanceTimersByTimeAsync(STATE_REQUEST_MS * 3);
    expect(context.requests).toEqual(['suspend', 'suspend']);
  });

  it('plays a sound once the context runs, unless every sound was stopped meanwhile', async () => {
    const { context, player } = setup({ state: 'suspended', resume: 'hang' });
    await player.preload();
    await vi.advanceTimersByTimeAsync(STATE_REQUEST_MS);
    context.resumeAnswer = 'resolve';
    player.natural('one');
    await flush();
    expect(context.oscillators()).toHaveLength(2);

    context.state = 'suspended';
    player.natural('one');
    player.stopAll();
    await flush();
    expect(context.oscillators()).toHaveLength(2);
  });

  it('stops every sound, ignoring one that cannot be stopped', async () => {
    const { context, player } = setup();
    await player.preload();
    player.hits(2);
    player.natural('twenty');
    context.sources()[0]!.stop = () => {
      throw new DOMException('gone', 'InvalidStateError');
    };
    player.stopAll();
    expect([...context.sources().slice(1), ...context.oscillators()].every((sound) => sound.cut)).toBe(true);
  });

  it('closes once, and is silent afterwards', async () => {
    const { context, player } = setup();
    await player.preload();
    player.landing(4);
    player.close();
    player.close();
    player.roll();
    player.natural('twenty');
    expect(context.requests).toEqual(['close']);
    expect(context.sources().map((source) => source.cut)).toEqual([true, true]);
    expect(context.oscillators()).toEqual([]);
  });

  it('forgets a sound once it has ended', async () => {
    const { context, player } = setup();
    await player.preload();
    player.hits(1);
    const [source] = context.sources();
    source!.end();
    expect(context.gainOf(source!).disconnected).toBe(true);
    player.stopAll();
    expect(source!.cut).toBe(false);
  });
});
