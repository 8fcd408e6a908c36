// The interface's audio output: built-in clips and tones, custom clips, and the platform's audio
// context, which may refuse to start before a user gesture and is suspended while hidden.
import { base64ToBytes } from '../ipc/base64';
import type { Clip, Param, Playing, SoundContext, SoundNode } from './audioContext';

export type NaturalSlot = 'twenty' | 'one';

/** The embedded clips module: MP3 data as base64 text. */
export interface ClipsModule {
  readonly HIT_CLIPS: readonly string[];
  readonly SURFACE_CLIPS: readonly string[];
}

export interface SoundPlayerOptions {
  /** Throws when the platform has no audio. */
  createContext: () => SoundContext;
  loadClips: () => Promise<ClipsModule>;
  /** Uniform in [0, 1). */
  random: () => number;
}

export interface DecodedSound {
  /** At most the first CUSTOM_PLAY_SECONDS. */
  clip: Clip;
  /** The whole file's length. */
  seconds: number;
}

export const MASTER_GAIN = 0.8;
export const COMPRESSOR = { threshold: -6, knee: 0, ratio: 20, attack: 0.002, release: 0.15 } as const;
/** Each resume or suspend request gets this long before it counts as failed. */
export const STATE_REQUEST_MS = 2000;
export const CUSTOM_PLAY_SECONDS = 5;
export const CUSTOM_FADE_SECONDS = 0.3;
export const SOUND_NOT_AVAILABLE = 'Sound is not available.';

const SECOND_HIT_DELAY = 0.045;
const SECOND_HIT_SPREAD = 0.04;
const TONE_FLOOR = 0.0001;
const TONE_ATTACK = 0.008;
const TONE_RELEASE = 0.05;

interface Tone {
  type: OscillatorType;
  from: number;
  /** A glide's end frequency. */
  to?: number;
  delay: number;
  duration: number;
  peak: number;
}

const NATURAL_TONES: Readonly<Record<NaturalSlot, readonly Tone[]>> = {
  twenty: [
    { type: 'sine', from: 1318.5, delay: 0, duration: 0.9, peak: 0.2 },
    { type: 'sine', from: 2637, delay: 0, duration: 0.35, peak: 0.05 },
    { type: 'sine', from: 1975.5, delay: 0.09, duration: 0.9, peak: 0.18 },
  ],
  one: [
    { type: 'triangle', from: 196, to: 98, delay: 0, duration: 0.7, peak: 0.35 },
    { type: 'sine', from: 98, to: 82.4, delay: 0, duration: 0.8, peak: 0.25 },
  ],
};

type Wanted = 'running' | 'suspended';

/** Resolves true when `request` settles well within the limit. */
function withinLimit(request: () => Promise<void>): Promise<boolean> {
  return new Promise((resolve) => {
    const timer = setTimeout(() => resolve(false), STATE_REQUEST_MS);
    const done = (ok: boolean) => {
      clearTimeout(timer);
      resolve(ok);
    };
    try {
      request().then(
        () => done(true),
        () => done(false),
      );
    } catch {
      done(false);
    }
  });
}

class ClipList {
  readonly clips: Clip[] = [];
  private last = -1;

  /** Never the same clip twice in a row. */
  pick(random: number): Clip | null {
    const count = this.clips.length;
    if (count === 0) return null;
    let index = Math.min(Math.floor(random * count), count - 1);
    if (count > 1 && index === this.last) index = (index + 1) % count;
    this.last = index;
    return this.clips[index]!;
  }
}

interface Chain {
  input: SoundNode;
}

export class SoundPlayer {
  private context: SoundContext | null = null;
  private chain: Chain | null = null;
  private readonly hitClips = new ClipList();
  private readonly surfaceClips = new ClipList();
  private readonly custom: Record<NaturalSlot, Clip | null> = { twenty: null, one: null };
  private readonly playing = new Set<Playing>();
  private stopGeneration = 0;
  private wanted: Wanted = 'running';
  private transitioning = false;
  /** Counts the calls to bring the context to its wanted state. */
  private asked = 0;
  private blocked = false;
  private closed = false;
  private preloading: Promise<void> | null = null;

  constructor(private readonly options: SoundPlayerOptions) {}

  /** The context, created on first need; null when the platform gives none. */
  private ensureContext(): SoundContext | null {
    if (this.closed) return null;
    if (this.context) return this.context;
    try {
      this.context = this.options.createContext();
    } catch {
      return null;
    }
    void this.settle();
    return this.context;
  }

  private master(context: SoundContext): SoundNode {
    if (!this.chain) {
      const gain = context.createGain();
      gain.gain.value = MASTER_GAIN;
      const compressor = context.createDynamicsCompressor();
      compressor.threshold.value = COMPRESSOR.threshold;
      compressor.knee.value = COMPRESSOR.knee;
      compressor.ratio.value = COMPRESSOR.ratio;
      compressor.attack.value = COMPRESSOR.attack;
      compressor.release.value = COMPRESSOR.release;
      gain.connect(compressor);
      compressor.connect(context.destination);
      this.chain = { input: gain };
    }
    return this.chain.input;
  }

  /** Brings the context to the wanted state, one request at a time, looking again after each. */
  private async settle(): Promise<void> {
    this.asked++;
    if (this.transitioning) return;
    this.transitioning = true;
    try {
      let lastRequest: Wanted | null = null;
      let lastAsked = -1;
      for (;;) {
        const context = this.context;
        if (!context || this.closed) return;
        const running = context.state === 'running';
        let request: Wanted | null = null;
        if (this.wanted === 'running' && !running && !this.blocked) request = 'running';
        else if (this.wanted === 'suspended' && running) request = 'suspended';
        if (request === null) return;
        // Repeating a request that just failed needs a new reason: an unlock, resume or suspend since.
        if (request === lastRequest && lastAsked === this.asked) return;
        lastRequest = request;
        lastAsked = this.asked;
        if (request === 'running') {
          await withinLimit(() => context.resume());
          // Refused (the platform waits for a user gesture): no new attempt until unlock or resume.
          if (context === this.context && context.state !== 'running' && lastAsked === this.asked) {
            this.blocked = true;
          }
        } else {
          await withinLimit(() => context.suspend());
        }
      }
    } finally {
      this.transitioning = false;
    }
  }

  /** Runs `start` at the context's current time once it runs, unless stopAll came first. */
  private play(start: (context: SoundContext, at: number, output: SoundNode) => void): void {
    const context = this.ensureContext();
    if (!context) return;
    const generation = this.stopGeneration;
    const begin = () => {
      if (generation !== this.stopGeneration || context !== this.context || context.state !== 'running') return;
      try {
        start(context, context.currentTime, this.master(context));
      } catch {
        // A sound that cannot start stays silent.
      }
    };
    if (context.state === 'running') {
      begin();
      return;
    }
    void withinLimit(() => context.resume()).then((ok) => {
      if (ok) begin();
    });
  }

  private track(node: Playing, ...stages: SoundNode[]): void {
    this.playing.add(node);
    node.onended = () => {
      this.playing.delete(node);
      for (const stage of stages) stage.disconnect();
    };
  }

  private playClip(
    context: SoundContext,
    output: SoundNode,
    clip: Clip | null,
    at: number,
    volume: number,
    end?: number,
  ): void {
    if (!clip) return;
    const source = context.createBufferSource();
    source.buffer = clip;
    const gain = context.createGain();
    gain.gain.setValueAtTime(volume, at);
    if (end !== undefined) {
      gain.gain.setValueAtTime(volume, end - CUSTOM_FADE_SECONDS);
      gain.gain.linearRampToValueAtTime(0, end);
    }
    source.connect(gain);
    gain.connect(output);
    this.track(source, gain);
    source.start(at);
    if (end !== undefined) source.stop(end);
  }

  private playTone(context: SoundContext, output: SoundNode, tone: Tone, now: number): void {
    const at = now + tone.delay;
    const end = at + tone.duration;
    const oscillator = context.createOscillator();
    oscillator.type = tone.type;
    const frequency: Param = oscillator.frequency;
    frequency.setValueAtTime(tone.from, at);
    if (tone.to !== undefined) frequency.exponentialRampToValueAtTime(tone.to, end);
    const gain = context.createGain();
    gain.gain.setValueAtTime(TONE_FLOOR, at);
    gain.gain.exponentialRampToValueAtTime(tone.peak, at + TONE_ATTACK);
    gain.gain.exponentialRampToValueAtTime(TONE_FLOOR, end);
    oscillator.connect(gain);
    gain.connect(output);
    this.track(oscillator, gain);
    oscillator.start(at);
    oscillator.stop(end + TONE_RELEASE);
  }

  /** Loads and decodes the built-in clips, once a context exists. */
  preload(): Promise<void> {
    if (this.preloading) return this.preloading;
    const context = this.ensureContext();
    if (!context) return Promise.resolve();
    this.preloading = this.decodeBuiltIn(context);
    return this.preloading;
  }

  private async decodeBuiltIn(context: SoundContext): Promise<void> {
    let module: ClipsModule;
    try {
      module = await this.options.loadClips();
    } catch {
      return;
    }
    for (const [texts, list] of [
      [module.HIT_CLIPS, this.hitClips],
      [module.SURFACE_CLIPS, this.surfaceClips],
    ] as const) {
      for (const text of texts) {
        try {
          list.clips.push(await context.decodeAudioData(base64ToBytes(text)));
        } catch {
          // This clip is left out.
        }
      }
    }
  }

  /** After a user gesture: the platform may now let the context run. */
  unlock(): void {
    this.blocked = false;
    void this.settle();
  }

  hits(pieces: number): void {
    const volume = Math.min(0.9, 0.5 + 0.05 * pieces);
    this.play((context, at, output) => {
      this.playClip(context, output, this.hitClips.pick(this.options.random()), at, volume);
      if (pieces > 1) {
        const later = at + SECOND_HIT_DELAY + this.options.random() * SECOND_HIT_SPREAD;
        this.playClip(context, output, this.hitClips.pick(this.options.random()), later, 0.8 * volume);
      }
    });
  }

  landing(pieces: number): void {
    const volume = Math.min(0.9, 0.55 + 0.05 * pieces);
    this.play((context, at, output) => {
      this.playClip(context, output, this.surfaceClips.pick(this.options.random()), at, volume);
      if (pieces >= 3) {
        this.playClip(context, output, this.hitClips.pick(this.options.random()), at + SECOND_HIT_DELAY, 0.45);
      }
    });
  }

  roll(): void {
    this.play((context, at, output) => {
      this.playClip(context, output, this.surfaceClips.pick(this.options.random()), at, 0.6);
      this.playClip(context, output, this.hitClips.pick(this.options.random()), at + SECOND_HIT_DELAY, 0.5);
    });
  }

  natural(slot: NaturalSlot): void {
    this.play((context, at, output) => {
      const custom = this.custom[slot];
      if (custom) {
        this.playClip(context, output, custom, at, 0.9, at + CUSTOM_PLAY_SECONDS);
        return;
      }
      for (const tone of NATURAL_TONES[slot]) this.playTone(context, output, tone, at);
    });
  }

  /** A custom clip for the slot's natural sound; null: the built-in one. */
  setCustom(slot: NaturalSlot, clip: Clip | null): void {
    this.custom[slot] = clip;
  }

  /** Rejects when the platform has no audio or the bytes are not a sound it can decode. */
  async decode(bytes: ArrayBuffer | Uint8Array): Promise<DecodedSound> {
    const context = this.ensureContext();
    if (!context) throw new Error(SOUND_NOT_AVAILABLE);
    // Decoding detaches the buffer it is given: the caller keeps its own.
    const copy = bytes instanceof Uint8Array ? bytes.slice().buffer : bytes.slice(0);
    const full = await context.decodeAudioData(copy);
    const frames = Math.round(CUSTOM_PLAY_SECONDS * full.sampleRate);
    if (full.length <= frames) return { clip: full, seconds: full.duration };
    const clip = context.createBuffer(full.numberOfChannels, frames, full.sampleRate);
    for (let channel = 0; channel < full.numberOfChannels; channel++) {
      clip.getChannelData(channel).set(full.getChannelData(channel).subarray(0, frames));
    }
    return { clip, seconds: full.duration };
  }

  /** The popover is hidden: every sound stops and the context is suspended. */
  suspend(): void {
    this.stopAll();
    this.wanted = 'suspended';
    void this.settle();
  }

  resume(): void {
    this.wanted = 'running';
    this.blocked = false;
    void this.settle();
  }

  /** Ends audio for good. */
  close(): void {
    if (this.closed) return;
    this.stopAll();
    this.closed = true;
    const context = this.context;
    this.context = null;
    this.chain = null;
    try {
      context?.close().catch(() => undefined);
    } catch {
      // Already gone.
    }
  }

  /** Stops every sound now; sounds still waiting for the context to run are dropped. */
  stopAll(): void {
    this.stopGeneration++;
    for (const node of this.playing) {
      try {
        node.stop();
      } catch {
        // Not started yet or already stopped.
      }
    }
    this.playing.clear();
  }
}
