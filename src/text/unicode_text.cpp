/*
 * Trims, lower-cases and repairs UTF-8 text. Trimming and repair walk it with decode_utf8, which
 * leaves the position alone on failure, so each steps over a bad byte itself.
 */
#include "text/unicode_text.h"

#include <unicode/locid.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include "text/utf8.h"

namespace quillmar::text {

std::string_view trim_white_space(std::string_view text) {
  // The size stands for "no text seen yet", since a real start is always below it. For " a b "
  // begin becomes 1 and end moves to 2, then 4, which keeps the inner space.
  std::size_t begin = text.size();
  std::size_t end = 0;
  std::size_t pos = 0;
  while (pos < text.size()) {
    std::size_t start = pos;
    auto c = text::decode_utf8(text, pos);
    bool space = false;
    if (c) {
      space = u_isUWhiteSpace(static_cast<UChar32>(*c));
    } else {
      ++pos;  // an invalid byte is text
    }
    if (!space) {
      if (begin == text.size()) begin = start;
      end = pos;
    }
  }
  if (begin == text.size()) return {};
  return text.substr(begin, end - begin);
}

std::u16string full_lower_case(std::string_view text) {
  auto lowered = icu::UnicodeString::fromUTF8(
      icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
  lowered.toLower(icu::Locale::getRoot());
  return std::u16string(lowered.getBuffer(), lowered.getBuffer() + lowered.length());
}

std::string replace_invalid_utf8(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  std::size_t pos = 0;
  while (pos < text.size()) {
    std::size_t start = pos;
    if (text::decode_utf8(text, pos)) {
      out.append(text.substr(start, pos - start));
    } else {
      // One replacement per failing byte: a cut-off E2 82 gives two.
      out.append("\xEF\xBF\xBD");
      ++pos;
    }
  }
  return out;
}

}  // namespace quillmar::text
