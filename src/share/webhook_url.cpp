/*
 * Checks a webhook link from left to right and returns it trimmed, or none at the first part that
 * does not fit. `rest` is a view that loses each accepted part, while `text` keeps the whole link
 * for the result. Nothing is decoded or normalised, so each part must be spelled exactly as
 * expected.
 */
#include "share/webhook_url.h"

namespace quillmar::share {

namespace {

constexpr std::size_t longest_webhook_id = 20;
constexpr std::size_t longest_webhook_token = 100;

// Only these five: a vertical tab or a Unicode space stays and fails the visible-ASCII test.
bool is_trimmed_space(char c) {
  return c == '\t' || c == '\n' || c == '\f' || c == '\r' || c == ' ';
}
bool is_digit(char c) { return c >= '0' && c <= '9'; }
bool is_token_character(char c) {
  return is_digit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == '-';
}

// Takes `prefix` off the front of `rest`; false when it is not there.
bool consume(std::string_view& rest, std::string_view prefix) {
  if (!rest.starts_with(prefix)) return false;
  rest.remove_prefix(prefix.size());
  return true;
}

// A "v1" to "v99" segment (leading zeros allowed) and its slash, when there is one.
void skip_version_segment(std::string_view& rest) {
  // For "v10/webhooks/" the slash is at 3, the segment is "v10" and four characters go. "webhooks"
  // is too long for a version, so a link without one passes through unchanged, and a malformed
  // version is left for the "webhooks/" test to refuse.
  std::size_t slash = rest.find('/');
  if (slash == std::string_view::npos) return;
  std::string_view segment = rest.substr(0, slash);
  if (segment.size() < 2 || segment.size() > 3 || segment[0] != 'v') return;
  for (char c : segment.substr(1)) {
    if (!is_digit(c)) return;
  }
  rest.remove_prefix(slash + 1);
}

}  // namespace

std::optional<std::string> validate_webhook_url(std::string_view text, const WebhookHosts& hosts) {
  while (!text.empty() && is_trimmed_space(text.front())) text.remove_prefix(1);
  while (!text.empty() && is_trimmed_space(text.back())) text.remove_suffix(1);
  if (text.empty() || text.size() > longest_webhook_url) return std::nullopt;
  for (char c : text) {
    // Bytes above 0x7F fail whether char is signed or not: they are negative and below 0x21, or
    // above 0x7E.
    if (c < 0x21 || c > 0x7E) return std::nullopt;
  }

  std::string_view rest = text;
  if (!consume(rest, "https://")) return std::nullopt;
  std::size_t host_end = rest.find('/');
  if (host_end == std::string_view::npos) return std::nullopt;
  std::string_view host = rest.substr(0, host_end);
  // Everything up to the slash is compared, so a port or a user name before the host makes the
  // link invalid.
  if (host != hosts[0] && host != hosts[1]) return std::nullopt;
  rest.remove_prefix(host_end + 1);

  if (!consume(rest, "api/")) return std::nullopt;
  skip_version_segment(rest);
  if (!consume(rest, "webhooks/")) return std::nullopt;

  std::size_t id_end = rest.find('/');
  // The slash's index is also the length of the id: in "123/abc" it is 3, and the token starts at
  // 4. Zero means an empty id.
  if (id_end == std::string_view::npos || id_end == 0 || id_end > longest_webhook_id) {
    return std::nullopt;
  }
  for (char c : rest.substr(0, id_end)) {
    if (!is_digit(c)) return std::nullopt;
  }
  std::string_view token = rest.substr(id_end + 1);
  if (token.empty() || token.size() > longest_webhook_token) return std::nullopt;
  // A slash, '?' or '#' is no token character, so nothing can follow the token, not even a closing
  // slash.
  for (char c : token) {
    if (!is_token_character(c)) return std::nullopt;
  }
  // The version segment, if given, is still in the result, since only `rest` was shortened.
  return std::string(text);
}

}  // namespace quillmar::share
