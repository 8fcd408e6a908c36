// The expression and name texts that links and command lines carry, and their checks.
#pragma once

#include <cstddef>
#include <string_view>

#include "links/request/link_rejection.h"
#include "links/request/link_request.h"

namespace quillmar::links {

inline constexpr std::size_t longest_link_expression = 120;  // UTF-16 code units
inline constexpr std::size_t longest_favorite_name = 120;    // Unicode scalar values

// Trimmed of White_Space; empty: missing; over 120 UTF-16 units: too_long; refused by the
// native expression check: not_an_expression. The request keeps the trimmed text as written.
Refusable<LinkRequest> parse_roll_argument(std::string_view text);

// Trimmed of White_Space; empty: missing; over 120 scalar values: too_long.
Refusable<LinkRequest> parse_favorite_name(std::string_view text);

// The same text, or control_character when it holds one.
Refusable<std::string_view> check_no_control_characters(std::string_view text);

}  // namespace quillmar::links
