// Evaluation alone (no store, no reactions) on the interface's real source: npm run bench.
import { bench, describe } from 'vitest';
import { defaultDieSource, evaluateRoll } from './index';
import type { RollAction } from './index';

const source = defaultDieSource();
const roll = (expression: string): RollAction => ({ name: '', expression, mode: 'normal' });

describe('evaluateRoll', () => {
  for (const action of [roll('1d20'), roll('100d6'), roll('4d6dl1')]) {
    bench(action.expression, () => {
      evaluateRoll(action, source);
    });
  }
});
