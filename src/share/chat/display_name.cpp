/*
 * Prepares a display name by replacing or removing unsuitable characters, then trimming and
 * measuring what is left. Markup is not escaped here, so the limit applies to the name as people
 * see it.
 */
#include "share/chat/display_name.h"

#include "share/chat/invisible_characters.h"
#include "text/unicode_text.h"
#include "text/utf8.h"

namespace quillmar::share {

std::string visible_name_characters(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t pos = 0; pos < text.size();) {
    std::size_t start = pos;
    auto c = text::decode_utf8(text, pos);
    if (!c) {
      out.append("\xEF\xBF\xBD");
      ++pos;
    } else if (text::is_control(*c)) {
      out.push_back(' ');
    } else if (!is_invisible_character(*c)) {
      out.append(text.substr(start, pos - start));
    }
  }
  return out;
}

// Cleaning comes before trimming so that spaces made from control characters at the ends are
// trimmed too. A name of nothing but line breaks gives an empty string, not nullopt, which is kept
// for names over the limit.
std::optional<std::string> clean_display_name(std::string_view text) {
  std::string visible = visible_name_characters(text);
  std::string_view trimmed = text::trim_white_space(visible);
  // Always valid UTF-8 here: invalid bytes were replaced above.
  if (text::utf8_scalar_count(trimmed).value_or(0) > longest_display_name) return std::nullopt;
  return std::string(trimmed);
}

}  // namespace quillmar::share
