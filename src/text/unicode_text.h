// The Unicode operations beyond byte counting, one home for persistence, shortcuts and links:
// White_Space trimming, full lower-casing and repair of invalid UTF-8. ICU does the property
// and case work.
#pragma once

#include <string>
#include <string_view>

namespace quillmar::text {

// Cuts every character with the White_Space property from both ends. Bytes that are not
// valid UTF-8 count as text, not as white space.
std::string_view trim_white_space(std::string_view text);

// The default full lower-case mapping (root locale): a capital sigma that ends a word
// becomes a final sigma. Invalid UTF-8 comes back with U+FFFD in its place.
std::u16string full_lower_case(std::string_view text);

// The text with every ill-formed UTF-8 sequence replaced by U+FFFD.
std::string replace_invalid_utf8(std::string_view text);

}  // namespace quillmar::text
