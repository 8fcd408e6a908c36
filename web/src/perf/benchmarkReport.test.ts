import { describe, expect, it } from 'vitest';
import { failureReport, percentile, samplesReport } from './benchmarkReport';

const upTo = (n: number) => Array.from({ length: n }, (_, i) => i + 1);

describe('percentile', () => {
  it.each([
    [upTo(200), 50, 100],
    [upTo(200), 95, 190],
    [upTo(200), 100, 200],
    [upTo(5), 50, 3],
    [upTo(5), 95, 5],
    [[7], 50, 7],
    [upTo(200), 0, 1],
  ])('of %j at %d is %d', (sorted, p, expected) => {
    expect(percentile(sorted, p)).toBe(expected);
  });
});

describe('samplesReport', () => {
  it('writes compact JSON, keys in order, tenths with halves upward, shortest numbers', () => {
    const report = samplesReport([
      { expression: '1d20', runs: 200, p50: 16.25, p95: 2, max: 33.349 },
      { expression: '100d6', runs: 200, p50: 0.05, p95: 0.04, max: 100 },
    ]);
    expect(report).toBe(
      '[{"expression":"1d20","runs":200,"p50":16.3,"p95":2,"max":33.3},' +
        '{"expression":"100d6","runs":200,"p50":0.1,"p95":0,"max":100}]',
    );
  });
});

describe('failureReport', () => {
  it.each([
    ['a line break', new Error('first\nsecond'), 'failed: first second'],
    ['a run of control characters', new Error('a\t\r\n\u0085\u007fb'), 'failed: a b'],
    ['an empty message', new Error(''), 'failed: unknown error'],
    ['only white space and controls', new Error(' \n\t '), 'failed: unknown error'],
    ['a thrown text', 'broken bridge', 'failed: broken bridge'],
    ['a thrown value without message', 42, 'failed: 42'],
    ['an object with a message', { message: 'no channel' }, 'failed: no channel'],
  ])('%s', (_, error, expected) => {
    expect(failureReport(error)).toBe(expected);
  });

  it('cuts the whole text to 200 code points', () => {
    expect(failureReport(new Error('x'.repeat(300)))).toBe(`failed: ${'x'.repeat(192)}`);
    const cut = failureReport(new Error('🎲'.repeat(300)));
    expect(Array.from(cut)).toHaveLength(200);
    expect(cut).toBe(`failed: ${'🎲'.repeat(192)}`);
  });
});
