// Test support: an audio context that plays nothing and records every node, parameter change,
// connection and start, with scripted answers to resume, suspend and decoding.
import type {
  Clip,
  ClipSource,
  Compressor,
  GainStage,
  Oscillator,
  Param,
  SoundContext,
  SoundNode,
} from './audioContext';

export type ParamEvent = ['set' | 'linear' | 'exponential', number, number];

export class RecordedParam implements Param {
  readonly events: ParamEvent[] = [];
  constructor(public value: number) {}
  setValueAtTime(value: number, time: number): void {
    this.events.push(['set', value, time]);
  }
  linearRampToValueAtTime(value: number, time: number): void {
    this.events.push(['linear', value, time]);
  }
  exponentialRampToValueAtTime(value: number, time: number): void {
    this.events.push(['exponential', value, time]);
  }
}

export class RecordedNode implements SoundNode {
  readonly outputs: SoundNode[] = [];
  disconnected = false;
  constructor(readonly kind: string) {}
  connect(destination: SoundNode): SoundNode {
    this.outputs.push(destination);
    return destination;
  }
  disconnect(): void {
    this.disconnected = true;
  }
}

export class RecordedGain extends RecordedNode implements GainStage {
  readonly gain = new RecordedParam(1);
  constructor() {
    super('gain');
  }
}

export class RecordedCompressor extends RecordedNode implements Compressor {
  readonly threshold = new RecordedParam(-24);
  readonly knee = new RecordedParam(30);
  readonly ratio = new RecordedParam(12);
  readonly attack = new RecordedParam(0.003);
  readonly release = new RecordedParam(0.25);
  constructor() {
    super('compressor');
  }
}

abstract class RecordedPlaying extends RecordedNode {
  startedAt: number | null = null;
  stoppedAt: number | null = null;
  /** Stopped by stop() without a time: cut off now. */
  cut = false;
  onended: ((this: never, event: Event) => unknown) | null = null;
  start(when = 0): void {
    if (this.startedAt !== null) throw new Error('started twice');
    this.startedAt = when;
  }
  stop(when?: number): void {
    if (this.startedAt === null) throw new DOMException('not started', 'InvalidStateError');
    if (when === undefined) this.cut = true;
    else this.stoppedAt = when;
  }
  /** As the platform does once the sound has played or was stopped. */
  end(): void {
    this.onended?.call(undefined as never, new Event('ended'));
  }
}

export class RecordedSource extends RecordedPlaying implements ClipSource {
  buffer: Clip | null = null;
  constructor() {
    super('source');
  }
}

export class RecordedOscillator extends RecordedPlaying implements Oscillator {
  type: OscillatorType = 'sine';
  readonly frequency = new RecordedParam(440);
  constructor() {
    super('oscillator');
  }
}

export class FakeClip implements Clip {
  private readonly channels: Float32Array[];
  constructor(
    readonly numberOfChannels: number,
    readonly length: number,
    readonly sampleRate: number,
    /** Names the clip in tests. */
    readonly name = '',
  ) {
    this.channels = Array.from({ length: numberOfChannels }, () => new Float32Array(length));
  }
  get duration(): number {
    return this.length / this.sampleRate;
  }
  getChannelData(channel: number): Float32Array {
    return this.channels[channel]!;
  }
}

/** How a state request is answered: at once, refused, or never. */
export type Answer = 'resolve' | 'reject' | 'hang';

export interface RecordingOptions {
  state?: 'running' | 'suspended';
  /** The answer to resume; 'resolve' makes the context run. */
  resume?: Answer;
  suspend?: Answer;
  /** The clip for the given bytes; throws to refuse them. Default: one second, named after byte 0. */
  decode?: (bytes: Uint8Array) => Clip;
}

export class RecordingContext implements SoundContext {
  state: 'running' | 'suspended' | 'closed';
  currentTime = 10;
  readonly destination = new RecordedNode('destination');
  readonly nodes: RecordedNode[] = [];
  readonly requests: ('resume' | 'suspend' | 'close')[] = [];
  readonly decoded: Uint8Array[] = [];
  resumeAnswer: Answer;
  suspendAnswer: Answer;
  private readonly decodeBytes: (bytes: Uint8Array) => Clip;

  constructor(options: RecordingOptions = {}) {
    this.state = options.state ?? 'running';
    this.resumeAnswer = options.resume ?? 'resolve';
    this.suspendAnswer = options.suspend ?? 'resolve';
    this.decodeBytes = options.decode ?? ((bytes) => new FakeClip(1, 48000, 48000, String(bytes[0] ?? '')));
  }

  private answer(answer: Answer, then: () => void): Promise<void> {
    if (answer === 'hang') return new Promise(() => undefined);
    if (answer === 'reject') return Promise.reject(new DOMException('refused', 'NotAllowedError'));
    then();
    return Promise.resolve();
  }

  resume(): Promise<void> {
    this.requests.push('resume');
    return this.answer(this.resumeAnswer, () => (this.state = 'running'));
  }

  suspend(): Promise<void> {
    this.requests.push('suspend');
    return this.answer(this.suspendAnswer, () => (this.state = 'suspended'));
  }

  close(): Promise<void> {
    this.requests.push('close');
    this.state = 'closed';
    return Promise.resolve();
  }

  private made<T extends RecordedNode>(node: T): T {
    this.nodes.push(node);
    return node;
  }

  createGain(): RecordedGain {
    return this.made(new RecordedGain());
  }
  createDynamicsCompressor(): RecordedCompressor {
    return this.made(new RecordedCompressor());
  }
  createBufferSource(): RecordedSource {
    return this.made(new RecordedSource());
  }
  createOscillator(): RecordedOscillator {
    return this.made(new RecordedOscillator());
  }
  createBuffer(channels: number, length: number, sampleRate: number): FakeClip {
    return new FakeClip(channels, length, sampleRate);
  }

  async decodeAudioData(data: ArrayBuffer): Promise<Clip> {
    const bytes = new Uint8Array(data.slice(0));
    this.decoded.push(bytes);
    return this.decodeBytes(bytes);
  }

  sources(): RecordedSource[] {
    return this.nodes.filter((node): node is RecordedSource => node instanceof RecordedSource);
  }

  oscillators(): RecordedOscillator[] {
    return this.nodes.filter((node): node is RecordedOscillator => node instanceof RecordedOscillator);
  }

  /** The gain a sound plays through. */
  gainOf(node: RecordedNode): RecordedGain {
    const gain = node.outputs[0];
    if (!(gain instanceof RecordedGain)) throw new Error(`${node.kind} is not connected to a gain`);
    return gain;
  }
}
