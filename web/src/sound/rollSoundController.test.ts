import { describe, expect, it } from 'vitest';
import type { SoundSwitches } from '../stores/sounds';
import { RollSoundController, type RollSoundOutput } from './rollSoundController';

function setup(switches: Partial<SoundSwitches> = {}) {
  const played: string[] = [];
  const record =
    (name: string) =>
    (...args: unknown[]) =>
      played.push([name, ...args].join(' '));
  const player: RollSoundOutput = {
    hits: record('hits'),
    landing: record('landing'),
    roll: record('roll'),
    natural: record('natural'),
    stopAll: record('stopAll'),
    suspend: record('suspend'),
    resume: record('resume'),
  };
  const current: SoundSwitches = { dice: true, naturalTwenty: true, naturalOne: true, ...switches };
  const controller = new RollSoundController(player, () => current);
  /** What played since the last look. */
  const take = () => played.splice(0);
  return { controller, current, take };
}

describe('RollSoundController', () => {
  it('sounds an animated roll as hits at the throw, a landing at rest, then the natural sound', () => {
    const { controller, take } = setup();
    controller.rolled(1, { held: true, natural: 'twenty', dice: 3 });
    controller.thrown(1, 3);
    controller.landed(1, 3);
    controller.revealed(1);
    controller.revealed(1);
    expect(take()).toEqual(['stopAll', 'hits 3', 'landing 3', 'natural twenty']);
  });

  it.each<[string, { held: boolean; natural: 'twenty' | 'one' | null; dice: number }, boolean, string[]]>([
    // The scene's notices belong to held rolls only.
    ['a result shown without animation', { held: false, natural: 'one', dice: 1 }, true, ['roll', 'natural one']],
    ['a held roll whose dice never flew', { held: true, natural: null, dice: 2 }, false, ['roll']],
    ['a roll without dice', { held: false, natural: null, dice: 0 }, false, []],
  ])('plays one roll sound for %s', (_name, facts, notices, expected) => {
    const { controller, take } = setup();
    controller.rolled(7, facts);
    if (notices) {
      controller.thrown(7, facts.dice);
      controller.landed(7, facts.dice);
    }
    expect(take()).toEqual(['stopAll']);
    controller.revealed(7);
    expect(take()).toEqual(expected);
  });

  it('stops the first of two quick rolls, and keeps its late notices silent', () => {
    const { controller, take } = setup();
    controller.rolled(1, { held: true, natural: 'twenty', dice: 2 });
    controller.thrown(1, 2);
    controller.rolled(2, { held: true, natural: null, dice: 1 });
    controller.landed(1, 2);
    controller.revealed(1);
    controller.thrown(2, 1);
    expect(take()).toEqual(['stopAll', 'hits 2', 'stopAll', 'hits 1']);
  });

  it('plays nothing for a throw or rest of no pieces', () => {
    const { controller, take } = setup();
    controller.rolled(3, { held: true, natural: null, dice: 1 });
    controller.thrown(3, 0);
    controller.landed(3, 0);
    controller.revealed(3);
    // Thrown, even with nothing to hear: no roll sound on top.
    expect(take()).toEqual(['stopAll']);
  });

  it.each<[string, Partial<SoundSwitches>, string[]]>([
    ['the dice sounds off silence the naturals too', { dice: false }, []],
    [
      'the natural-20 switch off silences only the natural 20',
      { naturalTwenty: false },
      ['roll', 'roll', 'natural one'],
    ],
    ['the natural-1 switch off silences only the natural 1', { naturalOne: false }, ['roll', 'natural twenty', 'roll']],
  ])('%s', (_name, switches, expected) => {
    const { controller, take } = setup(switches);
    for (const [roll, natural] of [
      [1, 'twenty'],
      [2, 'one'],
    ] as const) {
      controller.rolled(roll, { held: false, natural, dice: 1 });
      controller.revealed(roll);
    }
    expect(take().filter((sound) => sound !== 'stopAll')).toEqual(expected);
  });

  it('suspends while hidden and resumes when shown, unless the dice sounds are off', () => {
    const { controller, current, take } = setup();
    controller.setVisible(false);
    controller.rolled(1, { held: true, natural: 'twenty', dice: 1 });
    controller.thrown(1, 1);
    controller.landed(1, 1);
    controller.revealed(1);
    controller.setVisible(true);
    current.dice = false;
    controller.setVisible(false);
    controller.setVisible(true);
    expect(take()).toEqual(['suspend', 'stopAll', 'resume', 'suspend']);
  });

  it('stays silent for good once muted', () => {
    const { controller, take } = setup();
    controller.mute();
    controller.rolled(1, { held: false, natural: 'twenty', dice: 1 });
    controller.revealed(1);
    controller.setVisible(false);
    controller.setVisible(true);
    expect(take()).toEqual(['stopAll', 'stopAll', 'suspend']);
  });
});
