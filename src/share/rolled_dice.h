// A finished roll as the interface hands it over for sharing: what was written and what fell.
// Nothing in it is trusted; the chat text is rebuilt from expression, mode and values alone.
#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <type_traits>
#include <vector>

#include "base/result.h"
#include "persist/roll_mode.h"

namespace quillmar::share {

struct RolledDice {
  std::string label;       // may be empty
  std::string expression;  // as the user wrote it
  persist::RollMode mode = persist::RollMode::Normal;
  std::vector<std::uint32_t> values;  // every die in draw order, dropped and subtracted ones too

  bool operator==(const RolledDice&) const = default;
};

// An object with the four keys (others ignored) or the four values as an array, for the command
// table's `arg<RolledDice>`. Errors name the record as "struct RolledDice".
Result<RolledDice> read_value(const nlohmann::json& value, std::type_identity<RolledDice>);

}  // namespace quillmar::share
