/*
 * Accepts a colour as either a preset id or a hex triplet; "#" is not a preset byte, so no text
 * fits both forms.
 */
#include "persist/valid_color.h"

#include <algorithm>

namespace quillmar::persist {

namespace {

constexpr std::size_t longest_preset_id = 24;

bool is_preset_byte(char c) { return (c >= 'a' && c <= 'z') || c == '-'; }
bool is_hex_digit(char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

}  // namespace

bool is_valid_color(std::string_view text) {
  // The empty test is needed because all_of is true for an empty range.
  if (!text.empty() && text.size() <= longest_preset_id &&
      std::all_of(text.begin(), text.end(), is_preset_byte)) {
    return true;
  }
  return text.size() == 7 && text[0] == '#' &&
         std::all_of(text.begin() + 1, text.end(), is_hex_digit);
}

}  // namespace quillmar::persist
