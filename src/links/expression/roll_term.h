// One term of a checked dice expression: dice to roll or a signed constant.
#pragma once

#include <cstdint>

namespace quillmar::links {

enum class RollTermKind : std::uint8_t { Dice = 0, Constant = 1 };

// Which end of the ranked dice a keep/drop rule takes; None when the term has no rule.
enum class KeepDropEnd : std::uint8_t { Lowest = 0, Highest = 1, None = 2 };

struct RollTerm {
  RollTermKind kind = RollTermKind::Constant;
  // Dice terms.
  bool negative = false;     // the term is subtracted
  std::uint64_t count = 0;   // 1 when the text gives none
  std::uint64_t sides = 0;   // always a supported die size
  std::uint64_t amount = 0;  // how many dice the rule keeps or drops (0 without a rule)
  bool drop = false;         // false keeps, true drops (false without a rule)
  KeepDropEnd end = KeepDropEnd::None;
  // Constant terms: the number with the term's sign applied.
  std::int64_t value = 0;

  static RollTerm dice(bool negative, std::uint64_t count, std::uint64_t sides,
                       std::uint64_t amount = 0, bool drop = false,
                       KeepDropEnd end = KeepDropEnd::None) {
    RollTerm term;
    term.kind = RollTermKind::Dice;
    term.negative = negative;
    term.count = count;
    term.sides = sides;
    term.end = end;
    // Without a rule amount and drop mean nothing; keep them zero so equal terms compare equal.
    if (end != KeepDropEnd::None) {
      term.amount = amount;
      term.drop = drop;
    }
    return term;
  }

  static RollTerm constant(std::int64_t value) {
    RollTerm term;
    term.kind = RollTermKind::Constant;
    term.value = value;
    return term;
  }

  friend bool operator==(const RollTerm&, const RollTerm&) = default;
};

}  // namespace quillmar::links
