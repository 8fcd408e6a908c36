// The licence list the interface loads lazily: {packages: [...], texts: {id: text}}, each text
// stored once under an id taken from its content. The interface's build writes the npm half; the
// libraries the program links are put in at embedding, in place of NATIVE_PLACEHOLDER.
import { createHash } from 'node:crypto';

/** What the chunk holds until the linked libraries are put in: a valid, empty list. */
export const NATIVE_PLACEHOLDER_JSON = '{"packages":[],"texts":{},"native":"not embedded"}';
/** The JS string literal of it in the built chunk, as the embedder looks for it. */
export const NATIVE_PLACEHOLDER = JSON.stringify(NATIVE_PLACEHOLDER_JSON);

/** 16 hexadecimal digits of the text's SHA-256. */
export function textId(text) {
  return createHash('sha256').update(text, 'utf8').digest('hex').slice(0, 16);
}

export class LicenseList {
  packages = [];
  texts = {};

  /** Stores `text` once; returns its id. */
  addText(text) {
    const id = textId(text);
    this.texts[id] = text;
    return id;
  }

  /** Entries sorted by name, then version, so that a build writes the same list every time. */
  toJSON() {
    const packages = [...this.packages].sort((a, b) => compare(a.name, b.name) || compare(a.version, b.version));
    return { packages, texts: this.texts };
  }
}

function compare(a, b) {
  return a < b ? -1 : a > b ? 1 : 0;
}

/** The spellings a minifier may give the JS string literal holding `content`. */
export function literalSpellings(content) {
  return [JSON.stringify(content), `'${content}'`, `\`${content}\``];
}

/** `code` with the one literal holding `content` (in any spelling) replaced by `replacement`. */
export function replaceLiteral(code, content, replacement) {
  for (const spelling of literalSpellings(content)) {
    const at = code.indexOf(spelling);
    if (at >= 0) return code.slice(0, at) + replacement + code.slice(at + spelling.length);
  }
  return null;
}
