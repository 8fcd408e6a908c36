// Reading dice notation: 2d6+d4-2, 4d6dl1, 1d20 + 5. Every roll is parsed here before any die is
// drawn. Digit strings are read as exact integers of any length (BigInt), so a thirty-digit
// count is simply larger than 100 and never a rounding accident.
import {
  LARGEST_NUMBER,
  LONGEST_EXPRESSION,
  MOST_DICE,
  MOST_TERMS,
  NOTATION_MESSAGES,
  SUPPORTED_FACES,
} from './notationRules';
import type {
  DieFaces,
  KeepDropRule,
  NotationTerm,
  ParseErrorCode,
  ParseFailure,
  ParseResult,
  Sign,
} from './notationTypes';
import { removeWhiteSpace, trimWhiteSpace } from './whiteSpace';

// Minus sign, en dash, em dash.
const DASHES = /[\u2212\u2013\u2014]/g;
const DICE = /^(\d*)d(\d+)(?:(kh|kl|dh|dl)(\d+))?$/;
const DIGITS = /^\d+$/;

export function parseFailure(code: ParseErrorCode): ParseFailure {
  return { ok: false, code, message: NOTATION_MESSAGES[code] };
}

function supportedFaces(faces: bigint): DieFaces | undefined {
  return SUPPORTED_FACES.find((size) => BigInt(size) === faces);
}

type TermReading = { term: NotationTerm; dice: bigint } | { failure: ParseFailure };

function readTerm(term: string): TermReading {
  const sign: Sign = term.startsWith('-') ? -1 : 1;
  const body = term.startsWith('-') || term.startsWith('+') ? term.slice(1) : term;

  const dice = DICE.exec(body);
  if (dice) {
    const [, countDigits = '', facesDigits = '', rule, limitDigits] = dice;
    const count = countDigits === '' ? 1n : BigInt(countDigits);
    const faces = supportedFaces(BigInt(facesDigits));
    if (faces === undefined) return { failure: parseFailure('unsupported_die') };
    if (count === 0n) return { failure: parseFailure('bad_count') };
    if (rule === undefined || limitDigits === undefined) {
      return { term: { kind: 'dice', sign, count: Number(count), faces }, dice: count };
    }
    const limit = BigInt(limitDigits);
    const drops = rule.startsWith('d');
    if (limit === 0n || limit > count || (drops && limit === count)) {
      return { failure: parseFailure('bad_keep_drop') };
    }
    return {
      term: { kind: 'dice', sign, count: Number(count), faces, rule: rule as KeepDropRule, limit: Number(limit) },
      dice: count,
    };
  }

  if (DIGITS.test(body)) {
    const magnitude = BigInt(body);
    if (magnitude > BigInt(LARGEST_NUMBER)) return { failure: parseFailure('modifier_too_large') };
    const value = sign < 0 && magnitude !== 0n ? -Number(magnitude) : Number(magnitude);
    return { term: { kind: 'number', value }, dice: 0n };
  }
  return { failure: parseFailure('syntax') };
}

/** Splits before every plus and minus; a sign at the very start opens the first term. */
function splitTerms(text: string): string[] {
  const terms: string[] = [];
  let start = 0;
  for (let i = 1; i < text.length; i++) {
    if (text[i] === '+' || text[i] === '-') {
      terms.push(text.slice(start, i));
      start = i;
    }
  }
  terms.push(text.slice(start));
  return terms;
}

export function parseExpression(text: string): ParseResult {
  const trimmed = trimWhiteSpace(text);
  if (trimmed.length > LONGEST_EXPRESSION) return parseFailure('too_long');
  const normalised = removeWhiteSpace(trimmed.toLowerCase().replace(DASHES, '-'));
  if (normalised === '') return parseFailure('empty');

  // The leftmost bad term decides; the term and dice limits apply only to well-formed text.
  const terms: NotationTerm[] = [];
  let dice = 0n;
  for (const part of splitTerms(normalised)) {
    const reading = readTerm(part);
    if ('failure' in reading) return reading.failure;
    terms.push(reading.term);
    dice += reading.dice;
  }
  if (terms.length > MOST_TERMS) return parseFailure('too_many_terms');
  if (dice > BigInt(MOST_DICE)) return parseFailure('too_many_dice');
  return { ok: true, terms };
}
