// The last custom roll: name, expression as typed, mode; and the rule it must pass to be used.
#pragma once

#include <string>
#include <type_traits>

#include <nlohmann/json.hpp>

#include "base/result.h"
#include "persist/roll_mode.h"

namespace quillmar::persist {

struct LastCustom {
  std::string name;        // may be empty
  std::string expression;  // not trimmed
  RollMode mode = RollMode::Normal;

  bool operator==(const LastCustom&) const = default;
};

// An object {name, expression, mode} (unknown members ignored) or the three values as an array.
Result<LastCustom> read_value(const nlohmann::json& value, std::type_identity<LastCustom>);

// The trimmed expression has 1 to 120 characters and the name at most 36 (Unicode scalars,
// trimming by the White_Space property).
bool is_valid_last_custom(const LastCustom& roll);

nlohmann::ordered_json last_custom_json(const LastCustom& roll);

}  // namespace quillmar::persist
