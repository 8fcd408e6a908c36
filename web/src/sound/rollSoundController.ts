// Which sound belongs to which moment of a roll: hits when animated dice are thrown, a landing
// when they rest, one roll sound when a result shows without animation, then the natural sound.
import type { RollResult } from '../roll';
import type { SoundSwitches } from '../stores/sounds';
import type { NaturalSlot, SoundPlayer } from './soundPlayer';

export type RollSoundOutput = Pick<
  SoundPlayer,
  'hits' | 'landing' | 'roll' | 'natural' | 'stopAll' | 'suspend' | 'resume'
>;

export interface RolledFacts {
  /** The dice store holds the result back until the dice rest. */
  held: boolean;
  natural: NaturalSlot | null;
  /** The number of dice. */
  dice: number;
}

/** The natural sound a result calls for. */
export function naturalOf(result: Pick<RollResult, 'keptNaturalTwenty' | 'keptNaturalOne'> | null): NaturalSlot | null {
  if (result?.keptNaturalTwenty) return 'twenty';
  return result?.keptNaturalOne ? 'one' : null;
}

interface RollRecord extends RolledFacts {
  roll: number;
  thrown: boolean;
  revealed: boolean;
}

const NATURAL_SWITCH: Readonly<Record<NaturalSlot, keyof SoundSwitches>> = {
  twenty: 'naturalTwenty',
  one: 'naturalOne',
};

export class RollSoundController {
  private current: RollRecord | null = null;
  private visible = true;
  private muted = false;

  constructor(
    private readonly player: RollSoundOutput,
    private readonly switches: () => Readonly<SoundSwitches>,
  ) {}

  private mayPlay(): boolean {
    return !this.muted && this.visible && this.switches().dice;
  }

  /** This roll's record, when it is the current one. */
  private record(roll: number): RollRecord | null {
    return this.current?.roll === roll ? this.current : null;
  }

  rolled(roll: number, facts: RolledFacts): void {
    this.player.stopAll();
    this.current = { roll, ...facts, thrown: false, revealed: false };
  }

  thrown(roll: number, pieces: number): void {
    const record = this.record(roll);
    if (!record?.held) return;
    record.thrown = true;
    if (this.mayPlay() && pieces > 0) this.player.hits(pieces);
  }

  landed(roll: number, pieces: number): void {
    if (this.record(roll)?.held && this.mayPlay() && pieces > 0) this.player.landing(pieces);
  }

  revealed(roll: number): void {
    const record = this.record(roll);
    if (!record || record.revealed) return;
    record.revealed = true;
    if (!this.mayPlay()) return;
    if (!record.thrown && record.dice > 0) this.player.roll();
    if (record.natural && this.switches()[NATURAL_SWITCH[record.natural]]) this.player.natural(record.natural);
  }

  setVisible(visible: boolean): void {
    this.visible = visible;
    if (!visible) this.player.suspend();
    else if (!this.muted && this.switches().dice) this.player.resume();
  }

  /** For the rest of the page's life. */
  mute(): void {
    this.muted = true;
    this.player.stopAll();
  }
}
