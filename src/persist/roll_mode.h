// How a roll treats its dice; shared by the last custom roll, favourites and chat sharing.
#pragma once

#include <string_view>
#include <type_traits>

#include <nlohmann/json.hpp>

#include "base/result.h"

namespace quillmar::persist {

enum class RollMode { Normal, Advantage, Disadvantage };

std::string_view roll_mode_name(RollMode mode);

// The three names exactly; also an object whose one key is a name and whose value is null.
Result<RollMode> parse_roll_mode(const nlohmann::json& value);

inline Result<RollMode> read_value(const nlohmann::json& value, std::type_identity<RollMode>) {
  return parse_roll_mode(value);
}

}  // namespace quillmar::persist
