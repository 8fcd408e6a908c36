#include "links/request/request_text.h"

#include <string>

#include "links/expression/parse_roll_expression.h"
#include "text/unicode_text.h"
#include "text/utf8.h"

namespace quillmar::links {

// Callers hand these valid UTF-8 (a decoded segment, or arguments repaired at the edge); a
// text that is not is refused as badly encoded rather than measured by a guess.

Refusable<LinkRequest> parse_roll_argument(std::string_view text) {
  auto trimmed = text::trim_white_space(text);
  if (trimmed.empty()) return LinkRejection::Missing;
  auto units = text::utf16_length(trimmed);
  if (!units) return LinkRejection::BadEncoding;
  if (*units > longest_link_expression) return LinkRejection::TooLong;
  if (!parse_roll_expression(trimmed)) return LinkRejection::NotAnExpression;
  return LinkRequest{RollRequest{std::string(trimmed)}};
}

Refusable<LinkRequest> parse_favorite_name(std::string_view text) {
  auto trimmed = text::trim_white_space(text);
  if (trimmed.empty()) return LinkRejection::Missing;
  auto scalars = text::utf8_scalar_count(trimmed);
  if (!scalars) return LinkRejection::BadEncoding;
  if (*scalars > longest_favorite_name) return LinkRejection::TooLong;
  return LinkRequest{FavoriteRequest{std::string(trimmed)}};
}

Refusable<std::string_view> check_no_control_characters(std::string_view text) {
  if (text::has_control_character(text)) return LinkRejection::ControlCharacter;
  return text;
}

}  // namespace quillmar::links
