// A shared roll rebuilt from its expression, mode and die values: which dice count, and the total.
// Every value must fit the expression exactly.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.h"
#include "links/expression/roll_term.h"
#include "persist/roll_mode.h"
#include "share/chat/chat_text_refusal.h"
#include "share/rolled_dice.h"

namespace quillmar::share {

inline constexpr std::size_t most_shared_values = 101;

// One die as rebuilt, in term order and within a term in draw order.
struct SharedDie {
  std::uint32_t value = 0;
  bool negative = false;  // the die belongs to a subtracted term
  bool kept = false;      // the die counts toward the total

  bool operator==(const SharedDie&) const = default;
};

struct SharedRoll {
  std::vector<links::RollTerm> terms;
  persist::RollMode mode =
      persist::RollMode::Normal;  // the mode applied: normal unless a plain d20
  std::vector<SharedDie> dice;
  std::int64_t modifier = 0;  // the constants' sum
  std::int64_t total = 0;     // modifier plus the kept dice, subtracted ones negated
};

// En dash, em dash and minus sign read as "-"; everything else is left to the expression check.
std::string normalise_expression_dashes(std::string_view expression);

// Refuses too many values, a bad expression, a mode on anything but a single added 1d20, and
// values that do not fit the dice one for one.
Result<SharedRoll, ChatTextRefusal> rebuild_shared_roll(const RolledDice& roll);

}  // namespace quillmar::share
