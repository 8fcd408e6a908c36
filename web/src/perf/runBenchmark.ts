// Performance mode: how long a roll takes from its start until the interface has drawn it, for
// one die and for a hundred, sent to the backend as one line.
import { nextTick } from 'vue';
import { performRoll } from '../composables/performRoll';
import * as commands from '../ipc/commands';
import type { RollAction, RollOutcome } from '../roll';
import { failureReport, percentile, samplesReport, type Sample } from './benchmarkReport';

const WARM_UP_RUNS = 5;
const TIMED_RUNS = 200;

export interface BenchmarkDeps {
  /** Milliseconds with fractions. */
  now: () => number;
  /** Calls back at the next animation frame. */
  frame: (callback: () => void) => void;
  roll: (action: RollAction) => Promise<RollOutcome>;
  report: (text: string) => Promise<void>;
}

const realDeps: BenchmarkDeps = {
  now: () => performance.now(),
  frame: (callback) => {
    requestAnimationFrame(() => callback());
  },
  roll: (action) => performRoll(action),
  report: (text) => commands.perfReport(text),
};

function nextFrame(deps: BenchmarkDeps): Promise<void> {
  return new Promise((resolve) => deps.frame(resolve));
}

export async function measure(expression: string, runs: number, deps: BenchmarkDeps = realDeps): Promise<Sample> {
  const durations: number[] = [];
  for (let run = 0; run < runs; ++run) {
    const started = deps.now();
    const outcome = await deps.roll({ name: '', expression, mode: 'normal' });
    if (outcome.kind !== 'rolled') throw new Error(`${expression} was not rolled (${outcome.kind})`);
    // The DOM has the result after the next tick; two frames later it is on screen.
    await nextTick();
    await nextFrame(deps);
    await nextFrame(deps);
    durations.push(deps.now() - started);
  }
  durations.sort((a, b) => a - b);
  return {
    expression,
    runs,
    p50: percentile(durations, 50),
    p95: percentile(durations, 95),
    max: durations[durations.length - 1] ?? 0,
  };
}

/** Never rejects: a failed measurement is reported as such, a failed report is dropped. */
export async function runBenchmark(deps: BenchmarkDeps = realDeps): Promise<void> {
  let report: string;
  try {
    await measure('1d20', WARM_UP_RUNS, deps);
    const single = await measure('1d20', TIMED_RUNS, deps);
    const hundred = await measure('100d6', TIMED_RUNS, deps);
    report = samplesReport([single, hundred]);
  } catch (error) {
    report = failureReport(error);
  }
  await deps.report(report).catch(() => undefined);
}
