// What the player uses of the platform's audio service: a narrow view of AudioContext that the
// browser's own object satisfies and that tests can record.

export interface Param {
  value: number;
  setValueAtTime(value: number, time: number): unknown;
  linearRampToValueAtTime(value: number, time: number): unknown;
  exponentialRampToValueAtTime(value: number, time: number): unknown;
}

export interface SoundNode {
  connect(destination: SoundNode): unknown;
  disconnect(): void;
}

export interface GainStage extends SoundNode {
  readonly gain: Param;
}

export interface Compressor extends SoundNode {
  readonly threshold: Param;
  readonly knee: Param;
  readonly ratio: Param;
  readonly attack: Param;
  readonly release: Param;
}

/** A decoded sound: an AudioBuffer. */
export interface Clip {
  readonly sampleRate: number;
  readonly length: number;
  readonly duration: number;
  readonly numberOfChannels: number;
  getChannelData(channel: number): Float32Array;
}

export interface Playing extends SoundNode {
  start(when?: number): void;
  stop(when?: number): void;
  onended: ((this: never, event: Event) => unknown) | null;
}

export interface ClipSource extends Playing {
  buffer: Clip | null;
}

export interface Oscillator extends Playing {
  type: OscillatorType;
  readonly frequency: Param;
}

export interface SoundContext {
  readonly state: string;
  readonly currentTime: number;
  readonly destination: SoundNode;
  resume(): Promise<void>;
  suspend(): Promise<void>;
  close(): Promise<void>;
  createGain(): GainStage;
  createDynamicsCompressor(): Compressor;
  createBufferSource(): ClipSource;
  createOscillator(): Oscillator;
  createBuffer(channels: number, length: number, sampleRate: number): Clip;
  decodeAudioData(data: ArrayBuffer): Promise<Clip>;
}
