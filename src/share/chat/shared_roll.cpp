/*
 * Works out a roll's dice and total again from its expression, mode and values. The expression is
 * parsed into terms, then the values are consumed from the front, term by term, so their order has
 * to follow the terms. Each slice is range-checked and given kept flags through the kept-dice
 * helpers, and the total is summed last from the flagged dice. A refusal returns at once, so a
 * partly built roll never comes out.
 */
#include "share/chat/shared_roll.h"

#include <span>

#include "links/expression/parse_roll_expression.h"
#include "share/chat/kept_dice.h"

namespace quillmar::share {

namespace {

using links::KeepDropEnd;
using links::RollTerm;
using links::RollTermKind;
using persist::RollMode;

// One added 1d20 without a rule, beside any number of constants.
bool is_single_plain_d20(const std::vector<RollTerm>& terms) {
  const RollTerm* dice = nullptr;
  for (const RollTerm& term : terms) {
    if (term.kind != RollTermKind::Dice) continue;
    // A second dice term of any kind disqualifies the roll, while constants are skipped above.
    if (dice != nullptr) return false;
    dice = &term;
  }
  return dice != nullptr && !dice->negative && dice->count == 1 && dice->sides == 20 &&
         dice->end == KeepDropEnd::None;
}

// Kept flags of one dice term's values.
std::vector<bool> kept_flags(const RollTerm& term, std::span<const std::uint32_t> values,
                             RollMode mode) {
  // Reads two values unchecked: rebuild_shared_roll sets a mode only for a lone d20 term and then
  // passes a slice of exactly two.
  if (mode != RollMode::Normal) {
    auto picked = pick_advantage_die(values[0], values[1], mode == RollMode::Advantage);
    return {picked[0], picked[1]};
  }
  if (term.end == KeepDropEnd::None) return std::vector<bool>(values.size(), true);
  // A keep rule keeps what it selects; a drop rule keeps the rest.
  std::vector<bool> kept(values.size(), term.drop);
  // Dropping the lowest one of 3, 5, 1 starts with all flags true, selects position 2 and clears
  // it, leaving 3 and 5 kept.
  for (std::size_t position : select_kept_dice(values, term.amount, term.end)) {
    kept[position] = !term.drop;
  }
  return kept;
}

}  // namespace

std::string normalise_expression_dashes(std::string_view expression) {
  std::string out;
  out.reserve(expression.size());
  for (std::size_t i = 0; i < expression.size(); ++i) {
    std::string_view rest = expression.substr(i);
    // U+2013, U+2014, U+2212 in UTF-8.
    if (rest.starts_with("\xE2\x80\x93") || rest.starts_with("\xE2\x80\x94") ||
        rest.starts_with("\xE2\x88\x92")) {
      out.push_back('-');
      // Two of the three bytes are skipped here and the loop's own increment skips the third.
      i += 2;
    } else {
      out.push_back(expression[i]);
    }
  }
  return out;
}

Result<SharedRoll, ChatTextRefusal> rebuild_shared_roll(const RolledDice& roll) {
  if (roll.values.size() > most_shared_values) return ChatTextRefusal::TooManyValues;
  auto parsed = links::parse_roll_expression(normalise_expression_dashes(roll.expression));
  if (!parsed) return ChatTextRefusal::BadExpression;

  SharedRoll shared;
  shared.terms = parsed.terms();
  if (roll.mode != RollMode::Normal) {
    if (!is_single_plain_d20(shared.terms)) return ChatTextRefusal::ModeNeedsPlainD20;
    shared.mode = roll.mode;
  }

  std::span<const std::uint32_t> values(roll.values);
  for (const RollTerm& term : shared.terms) {
    if (term.kind == RollTermKind::Constant) {
      shared.modifier += term.value;
      continue;
    }
    // At most 100 dice in all, so the count fits.
    std::size_t count = shared.mode == RollMode::Normal ? static_cast<std::size_t>(term.count) : 2;
    // Checked before slicing, since first(count) on a shorter span is undefined. Under a mode the
    // one d20 term needs two values although its count is 1.
    if (values.size() < count) return ChatTextRefusal::TooFewValues;
    std::span<const std::uint32_t> term_values = values.first(count);
    values = values.subspan(count);
    for (std::uint32_t value : term_values) {
      if (value == 0 || value > term.sides) return ChatTextRefusal::ValueOutOfRange;
    }
    std::vector<bool> kept = kept_flags(term, term_values, shared.mode);
    for (std::size_t i = 0; i < count; ++i) {
      shared.dice.push_back(SharedDie{term_values[i], term.negative, kept[i]});
    }
  }
  // Surplus values would otherwise vanish from the total without notice.
  if (!values.empty()) return ChatTextRefusal::ValuesLeftOver;

  shared.total = shared.modifier;
  for (const SharedDie& die : shared.dice) {
    if (!die.kept) continue;
    // Widened to signed 64 bits before negating, because negating the unsigned value would wrap to
    // a large positive number.
    shared.total += die.negative ? -std::int64_t{die.value} : std::int64_t{die.value};
  }
  return shared;
}

}  // namespace quillmar::share
