// Dice notation: pure functions, no Vue.
export { parseExpression } from './parseExpression';
export { formatCompact, formatDisplay } from './formatExpression';
export { isSingleD20 } from './isSingleD20';
export { stepDieText, stepModifierText } from './builderEdits';
export { summarize } from './summarize';
export {
  BUTTON_FACES,
  LARGEST_NUMBER,
  LONGEST_EXPRESSION,
  MOST_DICE,
  MOST_TERMS,
  NOTATION_MESSAGES,
  SUPPORTED_FACES,
} from './notationRules';
export type {
  BuilderSummary,
  DiceTerm,
  DieFaces,
  DieQuantity,
  EditResult,
  KeepDropRule,
  NotationError,
  NotationTerm,
  NumberTerm,
  ParseErrorCode,
  ParseFailure,
  ParseResult,
  Sign,
} from './notationTypes';
