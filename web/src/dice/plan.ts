// Which pieces a result throws, what each must show, and the seed of its throw.
import type { RollResult } from '../roll';
import { throwSeed } from './throwSeed';

export interface DicePiece {
  /** Sides of the die model: the die's sides, or 100 and 10 for the two pieces of a d100. */
  faces: number;
  /** What the piece stands for: a d100's tens piece 0 to 90, its units piece 0 to 9. */
  value: number;
  /** Not kept, or part of a negative term. */
  dimmed: boolean;
  part: 'tens' | 'units' | null;
}

export interface DicePlan {
  pieces: DicePiece[];
  /** Dice of the result that are not thrown. */
  more: number;
  seed: number;
}

/** The most pieces one throw carries. */
export const PIECE_LIMIT = 20;

function piecesOf(result: RollResult): DicePiece[] {
  const pieces: DicePiece[] = [];
  for (const die of result.dice) {
    const dimmed = !die.kept || die.sign < 0;
    if (die.faces === 100) {
      const units = die.value % 10;
      pieces.push({ faces: 100, value: (die.value % 100) - units, dimmed, part: 'tens' });
      pieces.push({ faces: 10, value: units, dimmed, part: 'units' });
    } else {
      pieces.push({ faces: die.faces, value: die.value, dimmed, part: null });
    }
  }
  return pieces;
}

export function buildPlan(result: RollResult, limit: number, roll: number): DicePlan {
  const all = piecesOf(result);
  const taken: DicePiece[] = [];
  for (let at = 0; at < all.length; at++) {
    const piece = all[at]!;
    // A units piece comes with its tens piece.
    if (piece.part === 'units') continue;
    const room = piece.part === 'tens' ? 2 : 1;
    // Stop at the first piece that does not fit, so the thrown dice stay in draw order.
    if (taken.length + room > limit) break;
    taken.push(piece);
    if (piece.part === 'tens') taken.push(all[at + 1]!);
  }
  const dice = (pieces: DicePiece[]) => pieces.filter((p) => p.part !== 'units').length;
  return { pieces: taken, more: dice(all) - dice(taken), seed: throwSeed(roll) };
}

/** The face the animation must land on: the d100's zero faces are 00 (100) and 0 (10). */
export function forcedFace(piece: DicePiece): number {
  if (piece.value === 0 && piece.part === 'tens') return 100;
  if (piece.value === 0 && piece.part === 'units') return 10;
  return piece.value;
}
