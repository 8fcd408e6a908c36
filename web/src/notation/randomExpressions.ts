// Random ASCII dice expressions from a small grammar, for comparing the interface's parser with
// the backend's check. Deterministic: a fixed seed gives the same list everywhere. Test support.

/** splitmix32: small, fast and good enough to pick grammar branches. */
export function seededRandom(seed: number): () => number {
  let state = seed >>> 0;
  return () => {
    state = (state + 0x9e3779b9) >>> 0;
    let z = state;
    z = Math.imul(z ^ (z >>> 16), 0x85ebca6b) >>> 0;
    z = Math.imul(z ^ (z >>> 13), 0xc2b2ae35) >>> 0;
    return ((z ^ (z >>> 16)) >>> 0) / 2 ** 32;
  };
}

const NEAR_LIMITS = [
  '0',
  '1',
  '2',
  '3',
  '4',
  '5',
  '6',
  '7',
  '8',
  '10',
  '12',
  '19',
  '20',
  '21',
  '99',
  '100',
  '101',
  '1000',
  '99999999',
  '100000000',
  '100000001',
  '18446744073709551614',
  '18446744073709551615',
  '18446744073709551616',
  '18446744073709551617',
  '36893488147419103232',
  '99999999999999999999',
];
const SIDES = ['2', '3', '4', '6', '8', '10', '12', '20', '100', '0', '1', '5', '7', '1000', '18446744073709551622'];
const WHITE = [' ', ' ', ' ', '\t', '\n', '\v', '\f', '\r'];
const JUNK = ['x', '.', '%', '*', '(', ')', 'e', 'k', 'h', 'l', 'd', 'K', 'D', '\u0000', '\u001c', '\u007f', '=', '5'];

export function randomExpression(random: () => number): string {
  const pick = <T>(items: readonly T[]): T => items[Math.floor(random() * items.length)] as T;
  const chance = (p: number) => random() < p;

  const number = (): string => {
    const zeros = chance(0.15) ? '0'.repeat(1 + Math.floor(random() * 3)) : '';
    if (chance(0.45)) return zeros + pick(NEAR_LIMITS);
    if (chance(0.1)) return zeros + '9'.repeat(21 + Math.floor(random() * 10));
    return zeros + String(Math.floor(random() * 30));
  };
  const small = (): string => String(1 + Math.floor(random() * 12));

  const dice = (): string => {
    const count = chance(0.2) ? '' : chance(0.6) ? small() : number();
    let text = `${count}${chance(0.1) ? 'D' : 'd'}${chance(0.85) ? pick(SIDES.slice(0, 9)) : pick(SIDES)}`;
    if (chance(0.35)) {
      const rule = pick(['kh', 'kl', 'dh', 'dl', 'KH', 'dL']);
      const base = count === '' ? 1n : BigInt(count);
      // Amounts around the count, where the keep and drop limits sit.
      const amount = chance(0.7) ? String(base + BigInt(Math.floor(random() * 4) - 2)) : number();
      text += rule + (chance(0.05) ? '' : amount.startsWith('-') ? '0' : amount);
    }
    return text;
  };

  const term = (): string => {
    const roll = random();
    if (roll < 0.55) return dice();
    if (roll < 0.92) return number();
    return chance(0.5) ? dice() + pick(JUNK) : pick(JUNK) + (chance(0.5) ? number() : '');
  };

  // Around the term limit, mostly short terms so that the length limit does not come first.
  const many = chance(0.12);
  const terms = many ? 18 + Math.floor(random() * 5) : 1 + Math.floor(random() * 5);
  const shortTerm = () =>
    chance(0.5) ? String(Math.floor(random() * 10)) : `${chance(0.5) ? '' : small()}d${pick(SIDES.slice(0, 8))}`;
  let text = chance(0.1) ? pick(['+', '-']) : '';
  for (let i = 0; i < terms; i++) {
    if (i > 0) text += chance(0.03) ? pick(['', '++', '+-', '--']) : pick(['+', '+', '-']);
    text += many && chance(0.93) ? shortTerm() : term();
  }
  if (chance(0.03)) text += pick(['+', '-']);
  if (chance(0.02)) text = '';

  // White space: inside the text (also within numbers), around it, and runs that push the
  // trimmed length across 120.
  let spaced = '';
  for (const c of text) spaced += (chance(0.06) ? pick(WHITE) : '') + c;
  if (chance(0.15) && spaced.length < 120) {
    const cut = Math.floor(random() * (spaced.length + 1));
    const run = ' '.repeat(Math.max(0, 116 - spaced.length + Math.floor(random() * 8)));
    spaced = spaced.slice(0, cut) + run + spaced.slice(cut);
  }
  const edge = () => (chance(0.2) ? pick(WHITE).repeat(1 + Math.floor(random() * 3)) : '');
  return edge() + spaced + edge();
}

const SATURATED = 2n ** 64n - 1n;

/**
 * Whether the two parsers are specified to agree on an ASCII text: everywhere except a keep/drop
 * term whose count and amount are both at least 2^64 - 1 and unequal, where the native check's
 * saturation makes them equal.
 */
export function parsersAgree(text: string): boolean {
  const normalised = text.replace(/[\t\n\v\f\r ]/g, '').toLowerCase();
  for (const term of normalised.split(/(?=[+-])/)) {
    const match = /^[+-]?(\d+)d\d+(?:kh|kl|dh|dl)(\d+)$/.exec(term);
    if (!match) continue;
    const count = BigInt(match[1] ?? '0');
    const amount = BigInt(match[2] ?? '0');
    if (count >= SATURATED && amount >= SATURATED && count !== amount) return false;
  }
  return true;
}
