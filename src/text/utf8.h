// UTF-8 text measures shared by every check that counts characters or looks for controls.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

namespace quillmar::text {

// Number of Unicode scalar values; none when the text is not valid UTF-8.
std::optional<std::size_t> utf8_scalar_count(std::string_view text);

// Number of UTF-16 code units; none when the text is not valid UTF-8.
std::optional<std::size_t> utf16_length(std::string_view text);

// A control character: U+0000 to U+001F or U+007F to U+009F. Invalid UTF-8 counts as none of them.
bool is_control(char32_t c);
bool has_control_character(std::string_view text);

// Decodes one scalar at `pos`; advances `pos`. None (and `pos` unchanged) on invalid UTF-8.
std::optional<char32_t> decode_utf8(std::string_view text, std::size_t& pos);

}  // namespace quillmar::text
