// The name put in front of shared rolls.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace quillmar::share {

inline constexpr std::size_t longest_display_name = 32;

// Invisible characters dropped, controls turned into spaces, the rest copied (invalid UTF-8 as
// U+FFFD). The character step of clean_display_name, for callers that shorten instead of refusing.
std::string visible_name_characters(std::string_view text);

// The name after visible_name_characters, trimmed of White_Space; none when more than 32
// characters remain. Possibly empty.
std::optional<std::string> clean_display_name(std::string_view text);

}  // namespace quillmar::share
