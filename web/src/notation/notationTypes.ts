// The shapes of parsed dice notation and of the builder's edits.

/** Die sizes the notation accepts. */
export type DieFaces = 2 | 3 | 4 | 6 | 8 | 10 | 12 | 20 | 100;

/** Keep highest, keep lowest, drop highest, drop lowest. */
export type KeepDropRule = 'kh' | 'kl' | 'dh' | 'dl';

export type Sign = 1 | -1;

export interface DiceTerm {
  kind: 'dice';
  sign: Sign;
  count: number;
  faces: DieFaces;
  /** Present together with `limit`, or neither. */
  rule?: KeepDropRule;
  limit?: number;
}

export interface NumberTerm {
  kind: 'number';
  /** Signed; the term's sign is folded in and a negative zero is 0. */
  value: number;
}

export type NotationTerm = DiceTerm | NumberTerm;

/** Every failure code of user input to a roll; the last is raised by roll evaluation. */
export type NotationError =
  | 'empty'
  | 'too_long'
  | 'syntax'
  | 'too_many_terms'
  | 'unsupported_die'
  | 'bad_count'
  | 'too_many_dice'
  | 'bad_keep_drop'
  | 'modifier_too_large'
  | 'mode_not_allowed';

/** The codes the parser itself can answer. */
export type ParseErrorCode = Exclude<NotationError, 'mode_not_allowed'>;

export interface ParseFailure {
  ok: false;
  code: ParseErrorCode;
  message: string;
}

export type ParseResult = { ok: true; terms: NotationTerm[] } | ParseFailure;

export type EditResult = { ok: true; text: string } | { ok: false; message: string };

export interface DieQuantity {
  faces: DieFaces;
  count: number;
}

export interface BuilderSummary {
  valid: boolean;
  quantities: DieQuantity[];
  modifier: number;
  modeAllowed: boolean;
}
