/*
 * Writes each term with its sign directly before it, leaving out the plus on the first; 4d6
 * dropping the lowest one, then a constant of -2, gives "4d6dl1-2".
 */
#include "share/chat/compact_expression.h"

namespace quillmar::share {

std::string format_compact_expression(std::span<const links::RollTerm> terms) {
  std::string text;
  bool first = true;
  for (const links::RollTerm& term : terms) {
    bool dice = term.kind == links::RollTermKind::Dice;
    // Dice carry their sign in a flag, constants in the value itself, which is why the constant's
    // magnitude is taken separately below.
    bool negative = dice ? term.negative : term.value < 0;
    if (negative) {
      text += '-';
    } else if (!first) {
      text += '+';
    }
    first = false;
    if (!dice) {
      // Constants are at most 100,000,000 in magnitude, so negating cannot overflow.
      text += std::to_string(term.value < 0 ? -term.value : term.value);
      continue;
    }
    text += std::to_string(term.count) + 'd' + std::to_string(term.sides);
    if (term.end != links::KeepDropEnd::None) {
      text += term.drop ? 'd' : 'k';
      text += term.end == links::KeepDropEnd::Highest ? 'h' : 'l';
      text += std::to_string(term.amount);
    }
  }
  return text;
}

}  // namespace quillmar::share
