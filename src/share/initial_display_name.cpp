#include "share/initial_display_name.h"

#include "share/chat/display_name.h"
#include "text/unicode_text.h"
#include "text/utf8.h"

namespace quillmar::share {

std::string initial_display_name(std::string_view saved) {
  // Valid UTF-8 from here on: the character step replaces what is not.
  std::string visible = visible_name_characters(saved);
  std::string_view name = text::trim_white_space(visible);
  std::size_t pos = 0;
  for (std::size_t kept = 0; pos < name.size() && kept < longest_display_name; ++kept) {
    if (!text::decode_utf8(name, pos)) break;
  }
  // The start is trimmed already, so trimming both ends again only trims the cut end.
  return std::string(text::trim_white_space(name.substr(0, pos)));
}

}  // namespace quillmar::share
