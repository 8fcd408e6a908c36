/*
 * Rewrites text one code point at a time so that it shows literally in chat, and separately guards
 * the start of a finished message against list formatting.
 */
#include "share/chat/chat_markdown.h"

#include "share/chat/invisible_characters.h"
#include "text/utf8.h"

namespace quillmar::share {

namespace {

constexpr std::string_view markup_characters = "\\*_~`|<>#-[]():@";
constexpr std::string_view replacement_character = "\xEF\xBF\xBD";

}  // namespace

std::string escape_chat_markdown(std::string_view text) {
  std::string out;
  out.reserve(text.size() + text.size() / 4);
  for (std::size_t pos = 0; pos < text.size();) {
    std::size_t start = pos;
    auto c = text::decode_utf8(text, pos);
    if (!c) {
      out.append(replacement_character);
      // Steps past the bad byte so that the loop keeps moving after a failed decode.
      ++pos;
    } else if (text::is_control(*c)) {
      out.push_back(' ');
    } else if (is_invisible_character(*c)) {
      // dropped
    } else {
      // The ASCII test must precede the cast: U+012A cut down to a char would be 0x2A, an
      // asterisk, and gain a stray backslash.
      if (*c < 0x80 && markup_characters.find(static_cast<char>(*c)) != std::string_view::npos) {
        out.push_back('\\');
      }
      out.append(text.substr(start, pos - start));
    }
  }
  return out;
}

std::string escape_leading_ordinal(std::string_view message) {
  std::size_t digits = 0;
  while (digits < message.size() && message[digits] >= '0' && message[digits] <= '9') ++digits;
  std::string out(message);
  // "12. Bob" becomes "12\. Bob", while a message of digits alone is left as it is.
  if (digits > 0 && digits < message.size() && message[digits] == '.') out.insert(digits, 1, '\\');
  return out;
}

}  // namespace quillmar::share
