// The one line the benchmark hands to perf_report: two samples as compact JSON, or a failure.

export interface Sample {
  expression: string;
  runs: number;
  p50: number;
  p95: number;
  max: number;
}

const FAILURE_PREFIX = 'failed: ';
const FAILURE_LIMIT = 200;
// C0, DEL and C1: what the backend counts as control characters.
// eslint-disable-next-line no-control-regex
const CONTROL_RUN = /[\u0000-\u001f\u007f-\u009f]+/gu;

/** Nearest rank: the element at max(ceil(p * n / 100), 1), counting from 1. */
export function percentile(sorted: readonly number[], p: number): number {
  const rank = Math.max(Math.ceil((p * sorted.length) / 100), 1);
  const value = sorted[Math.min(rank, sorted.length) - 1];
  if (value === undefined) throw new Error('no durations to take a percentile of');
  return value;
}

/** Milliseconds to the nearest tenth, halves upward. */
export function tenths(ms: number): number {
  return Math.round(ms * 10) / 10;
}

/** Keys in their fixed order; JSON.stringify writes numbers in their shortest form. */
export function samplesReport(samples: readonly Sample[]): string {
  return JSON.stringify(
    samples.map(({ expression, runs, p50, p95, max }) => ({
      expression,
      runs,
      p50: tenths(p50),
      p95: tenths(p95),
      max: tenths(max),
    })),
  );
}

function errorText(error: unknown): string {
  if (typeof error === 'object' && error !== null && 'message' in error && typeof error.message === 'string') {
    return error.message;
  }
  return String(error);
}

/** The backend refuses control characters and anything over 200 code points. */
export function failureReport(error: unknown): string {
  const detail = errorText(error).replace(CONTROL_RUN, ' ');
  const text = FAILURE_PREFIX + (detail.trim() === '' ? 'unknown error' : detail);
  return Array.from(text).slice(0, FAILURE_LIMIT).join('');
}
