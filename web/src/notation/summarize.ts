// What the builder shows beside its text.
import { isPlainDice, readBuilderText } from './builderEdits';
import { isSingleD20 } from './isSingleD20';
import type { BuilderSummary, DieQuantity } from './notationTypes';

export function summarize(text: string): BuilderSummary {
  const read = readBuilderText(text);
  if (!read.ok) return { valid: false, quantities: [], modifier: 0, modeAllowed: false };
  const quantities: DieQuantity[] = [];
  let modifier = 0;
  for (const term of read.terms) {
    if (term.kind === 'number') {
      modifier += term.value;
    } else if (isPlainDice(term)) {
      const known = quantities.find((quantity) => quantity.faces === term.faces);
      if (known) known.count += term.count;
      else quantities.push({ faces: term.faces, count: term.count });
    }
  }
  return { valid: true, quantities, modifier, modeAllowed: isSingleD20(read.terms) };
}
