/*
 * Decodes the escapes in one pass and checks the resulting bytes only afterwards, because one
 * UTF-8 character may be spread over several escapes, as in %C3%A9.
 */
#include "links/request/percent_decode.h"

#include <optional>

#include "text/utf8.h"

namespace quillmar::links {

namespace {

std::optional<int> hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return std::nullopt;
}

}  // namespace

Refusable<std::string> percent_decode(std::string_view segment) {
  std::string decoded;
  decoded.reserve(segment.size());
  for (std::size_t i = 0; i < segment.size(); ++i) {
    if (segment[i] != '%') {
      decoded.push_back(segment[i]);
      continue;
    }
    if (segment.size() - i < 3) return LinkRejection::BadEncoding;  // fewer than two bytes follow
    auto high = hex_value(segment[i + 1]);
    auto low = hex_value(segment[i + 2]);
    if (!high || !low) return LinkRejection::BadEncoding;
    // "%41" gives 4 * 16 + 1 = 65, the letter A. Decoded bytes are not scanned again, so "%2541"
    // ends as "%41".
    decoded.push_back(static_cast<char>(*high * 16 + *low));
    i += 2;
  }
  if (!text::utf8_scalar_count(decoded)) return LinkRejection::BadEncoding;
  if (text::has_control_character(decoded)) return LinkRejection::ControlCharacter;
  return decoded;
}

}  // namespace quillmar::links
