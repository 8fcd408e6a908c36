// Parsing the text of a persisted JSON file.
#pragma once

#include <cstddef>
#include <string_view>

#include <nlohmann/json.hpp>

#include "base/result.h"

namespace quillmar::persist {

// Deeper nesting than this is taken for damage: our files nest three levels, and a bound keeps
// hostile files from exhausting the stack in anything that walks the value.
inline constexpr std::size_t deepest_persisted_nesting = 512;

// One JSON value; the last of two equal keys counts.
Result<nlohmann::json> parse_persisted_json(std::string_view text);

// Whether arrays and objects nest at most `limit` levels (looked at outside strings only).
bool nesting_within(std::string_view text, std::size_t limit);

// Pretty form of a persisted record: two-space indent, no final line break.
std::string persisted_text(const nlohmann::ordered_json& record);

}  // namespace quillmar::persist
