// Roll evaluation: pure and free of Vue.
export { bufferedGenerator, createDieSource, cryptoGenerator, defaultDieSource } from './dieSource';
export { evaluateRoll } from './evaluateRoll';
export { damageAction, damageKind } from './damageAction';
export type {
  DamageKind,
  DieSource,
  EvaluationFailure,
  EvaluationResult,
  RollAction,
  RollMode,
  RollOutcome,
  RollResult,
  RolledDie,
} from './rollTypes';
