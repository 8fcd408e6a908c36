import { describe, expect, it } from 'vitest';
import { NOTATION_MESSAGES, formatCompact, parseExpression } from './index';
import type { NotationTerm, ParseErrorCode } from './index';
import { NATIVE_ERRORS, sharedCases } from './sharedCases';

const shown = (text: string) => JSON.stringify(text.length > 40 ? `${text.slice(0, 40)}… (${text.length})` : text);

describe('parseExpression on the shared table', () => {
  it.each(sharedCases.map((item) => [shown(item.input), item] as const))('%s', (_, item) => {
    const parsed = parseExpression(item.input);
    if ('terms' in item.web) {
      expect(parsed.ok && formatCompact(parsed.terms)).toBe(item.web.terms);
    } else {
      const code = item.web.error as ParseErrorCode;
      expect(parsed).toEqual({ ok: false, code, message: NOTATION_MESSAGES[code] });
    }
  });

  it('has a case for every code the parser answers', () => {
    const codes = new Set(sharedCases.flatMap((item) => ('error' in item.web ? [item.web.error] : [])));
    expect([...codes].sort()).toEqual(Object.keys(NATIVE_ERRORS).sort());
  });

  it('says why wherever the two parsers differ', () => {
    for (const item of sharedCases) {
      const web = 'terms' in item.web ? `terms ${item.web.terms}` : `error ${NATIVE_ERRORS[item.web.error]}`;
      const native = 'terms' in item.native ? `terms ${item.native.terms}` : `error ${item.native.error}`;
      expect({ input: item.input, same: web === native }).toEqual({
        input: item.input,
        same: item.differs === undefined,
      });
    }
  });
});

describe('parseExpression', () => {
  it.each([
    ['   ', 'Enter a dice expression, for example 2d6+3.'],
    ['1'.repeat(121), 'Use 120 characters or fewer.'],
    ['2d6+', 'Use dice and whole numbers, for example 4d6dl1+2.'],
    ['1+'.repeat(20) + '1', 'Use 20 terms or fewer.'],
    ['0d7', 'Use d2, d3, d4, d6, d8, d10, d12, d20 or d100.'],
    ['0d6kh9', 'Roll at least one of each die.'],
    ['60d6-41d8', 'Roll up to 100 dice at once.'],
    ['4d6dh4', 'Keep or drop a valid number of dice.'],
    ['-100000001', 'Use a smaller modifier.'],
  ])('answers %j with the message %j', (text, message) => {
    const parsed = parseExpression(text);
    expect(!parsed.ok && parsed.message).toBe(message);
  });

  it.each<[string, NotationTerm[]]>([
    [
      '-2D6dl1 + 4d8KH3 − 03 + d20',
      [
        { kind: 'dice', sign: -1, count: 2, faces: 6, rule: 'dl', limit: 1 },
        { kind: 'dice', sign: 1, count: 4, faces: 8, rule: 'kh', limit: 3 },
        { kind: 'number', value: -3 },
        { kind: 'dice', sign: 1, count: 1, faces: 20 },
      ],
    ],
    ['-0', [{ kind: 'number', value: 0 }]],
    [
      '1d4-0',
      [
        { kind: 'dice', sign: 1, count: 1, faces: 4 },
        { kind: 'number', value: 0 },
      ],
    ],
  ])('reads the terms of %s', (text, terms) => {
    const parsed = parseExpression(text);
    expect(parsed).toEqual({ ok: true, terms });
    // A negative zero would print the same; it must not be stored.
    if (parsed.ok)
      for (const term of parsed.terms) if (term.kind === 'number') expect(Object.is(term.value, -0)).toBe(false);
  });

  it('leaves a dice term without a rule without the rule keys', () => {
    const parsed = parseExpression('2d6');
    expect(parsed.ok && Object.keys(parsed.terms[0] ?? {}).sort()).toEqual(['count', 'faces', 'kind', 'sign']);
  });
});
