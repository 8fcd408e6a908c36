// The shapes of a roll: what was asked for, each die drawn and the outcome.
import type { DieFaces, NotationError, Sign } from '../notation';

export type RollMode = 'normal' | 'advantage' | 'disadvantage';

export interface RollAction {
  /** Shown instead of the expression when not empty. */
  name: string;
  /** Exactly as the caller passed it, unnormalised. */
  expression: string;
  mode: RollMode;
  /** Follow-up damage expressions. */
  damage?: string;
  critical?: string;
}

export interface RolledDie {
  faces: DieFaces;
  value: number;
  /** The sign of the dice term the die belongs to. */
  sign: Sign;
  kept: boolean;
}

export interface RollResult {
  action: RollAction;
  /** The expression's display form: normalised, spaced. */
  display: string;
  mode: RollMode;
  /** In draw order. */
  dice: RolledDie[];
  modifier: number;
  total: number;
  keptNaturalTwenty: boolean;
  keptNaturalOne: boolean;
}

export interface EvaluationFailure {
  ok: false;
  code: NotationError;
  message: string;
}

export type EvaluationResult = { ok: true; result: RollResult } | EvaluationFailure;

export type RollOutcome = { kind: 'rolled'; result: RollResult } | { kind: 'invalid'; failure: EvaluationFailure };

/** The random source of every die. */
export interface DieSource {
  /** A uniform integer in 1..sides. */
  face(sides: number): number;
}

export type DamageKind = 'normal' | 'critical';
