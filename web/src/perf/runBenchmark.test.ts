import { describe, expect, it } from 'vitest';
import { NOTATION_MESSAGES } from '../notation';
import type { RollAction, RollOutcome, RollResult } from '../roll';
import { measure, runBenchmark, type BenchmarkDeps } from './runBenchmark';

/**
 * A fake clock that only animation frames move: each frame advances it by the next step of the
 * script (or 1 ms), so a timing shows whether the two frames after the roll were waited for.
 */
function fakeDeps(frameSteps: number[] = [], outcome?: (action: RollAction) => RollOutcome) {
  let clock = 1000;
  const rolled: string[] = [];
  const reports: string[] = [];
  const events: string[] = [];
  const deps: BenchmarkDeps = {
    now: () => {
      events.push(`now ${clock}`);
      return clock;
    },
    frame: (callback) => {
      queueMicrotask(() => {
        clock += frameSteps.shift() ?? 1;
        events.push('frame');
        callback();
      });
    },
    roll: async (action) => {
      rolled.push(action.expression);
      expect(action).toEqual({ name: '', expression: action.expression, mode: 'normal' });
      events.push('roll');
      return outcome?.(action) ?? { kind: 'rolled', result: {} as RollResult };
    },
    report: async (text) => {
      reports.push(text);
    },
  };
  return { deps, rolled, reports, events };
}

describe('measure', () => {
  it('times each roll until two frames after it, and takes nearest-rank percentiles', async () => {
    // Durations 1..200 ms in shuffled order, each split over its two frames.
    const durations = Array.from({ length: 200 }, (_, i) => ((i * 73) % 200) + 1);
    const steps = durations.flatMap((ms) => [ms / 2, ms / 2]);
    const { deps, events } = fakeDeps(steps);
    const sample = await measure('1d20', 200, deps);
    expect(sample).toEqual({ expression: '1d20', runs: 200, p50: 100, p95: 190, max: 200 });
    expect(events.slice(0, 5)).toEqual(['now 1000', 'roll', 'frame', 'frame', `now ${1000 + durations[0]!}`]);
  });

  it('fails on an outcome that is not rolled', async () => {
    const { deps } = fakeDeps([], () => ({
      kind: 'invalid',
      failure: { ok: false, code: 'mode_not_allowed', message: NOTATION_MESSAGES.mode_not_allowed },
    }));
    await expect(measure('100d6', 3, deps)).rejects.toThrow('100d6 was not rolled (invalid)');
  });
});

describe('runBenchmark', () => {
  it('warms up with 5 × 1d20, then times 200 × 1d20 and 200 × 100d6, and reports both', async () => {
    const warmUp = Array(10).fill(50);
    const single = Array.from({ length: 200 }, (_, i) => [8, 8.25 + (i === 199 ? 10 : 0)]).flat();
    const hundred = Array(400).fill(10);
    const { deps, rolled, reports } = fakeDeps([...warmUp, ...single, ...hundred]);
    await runBenchmark(deps);
    expect(rolled).toEqual([...Array(205).fill('1d20'), ...Array(200).fill('100d6')]);
    expect(reports).toEqual([
      '[{"expression":"1d20","runs":200,"p50":16.3,"p95":16.3,"max":26.3},' +
        '{"expression":"100d6","runs":200,"p50":20,"p95":20,"max":20}]',
    ]);
  });

  it('reports a failure as text and ignores a failing report', async () => {
    const { deps, reports } = fakeDeps([], () => {
      throw new Error('bridge\ngone');
    });
    const report = deps.report;
    deps.report = async (text) => {
      await report(text);
      throw new Error('the program ended');
    };
    await expect(runBenchmark(deps)).resolves.toBeUndefined();
    expect(reports).toEqual(['failed: bridge gone']);
  });
});
