/*
 * Splits a version text from the right, build metadata first, then pre-release, then the three
 * numbers, and orders two parsed versions. Identifiers stay as text, and the comparison relies on
 * the parser having refused leading zeros in numeric ones.
 */
#include "update/semantic_version.h"

#include <algorithm>
#include <charconv>
#include <optional>

namespace quillmar::update {

namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }

bool is_identifier_char(char c) {
  return is_digit(c) || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '-';
}

// True for empty text as well, so callers must rule that out separately.
bool all_digits(std::string_view text) { return std::all_of(text.begin(), text.end(), is_digit); }

// A numeric part: digits only, no leading zero (but "0" itself), within 64 bits.
std::optional<std::uint64_t> number(std::string_view text) {
  if (text.empty() || !all_digits(text) || (text.size() > 1 && text[0] == '0')) return std::nullopt;
  std::uint64_t value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // from_chars reports overflow through `ec`: 18446744073709551615 is accepted and
  // 18446744073709551616 is not.
  if (ec != std::errc{} || end != text.data() + text.size()) return std::nullopt;
  return value;
}

std::vector<std::string_view> split_dots(std::string_view text) {
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  for (;;) {
    std::size_t dot = text.find('.', start);
    // Keeps empty parts: "1..2" gives "1", "" and "2", and empty text gives one empty part. That
    // is how "1.0.0+" and "1.0.0-" come to be refused.
    parts.push_back(text.substr(start, dot == std::string_view::npos ? dot : dot - start));
    if (dot == std::string_view::npos) return parts;
    start = dot + 1;
  }
}

bool valid_identifier(std::string_view id) {
  return !id.empty() && std::all_of(id.begin(), id.end(), is_identifier_char);
}

std::strong_ordering compare_identifier(const std::string& a, const std::string& b) {
  bool a_numeric = all_digits(a);
  bool b_numeric = all_digits(b);
  if (a_numeric && b_numeric) {
    // No leading zeros, so the longer number is the larger one.
    if (a.size() != b.size()) return a.size() <=> b.size();
    // For digits of equal length, text order is numeric order: "10" sorts after "9" by length, and
    // "12" after "11" here.
    return a.compare(b) <=> 0;
  }
  // A numeric identifier sorts below one with letters or hyphens, so 1.0.0-1 comes before
  // 1.0.0-alpha.
  if (a_numeric != b_numeric)
    return a_numeric ? std::strong_ordering::less : std::strong_ordering::greater;
  // Plain character order, in which capitals come first: "Beta" is below "alpha".
  return a.compare(b) <=> 0;
}

}  // namespace

Result<SemanticVersion> parse_semantic_version(std::string_view text) {
  auto refuse = [&] { return error("not a semantic version: \"" + std::string(text) + "\""); };
  SemanticVersion version;
  std::string_view rest = text;
  // The build part is cut off first because it may contain hyphens: in "1.0.0+a-b" the hyphen must
  // not start a pre-release.
  if (auto plus = rest.find('+'); plus != std::string_view::npos) {
    std::string_view build = rest.substr(plus + 1);
    for (auto id : split_dots(build)) {
      if (!valid_identifier(id)) return refuse();
    }
    version.build = std::string(build);
    rest = rest.substr(0, plus);
  }
  // Only the first hyphen separates; "1.0.0-a-b" has the single identifier "a-b".
  if (auto dash = rest.find('-'); dash != std::string_view::npos) {
    for (auto id : split_dots(rest.substr(dash + 1))) {
      // Digit-only identifiers must also pass number(), so "1.0.0-01" is refused while "1.0.0+01"
      // is accepted. One beyond 64 bits is refused too.
      if (!valid_identifier(id) || (all_digits(id) && !number(id))) return refuse();
      version.pre_release.emplace_back(id);
    }
    rest = rest.substr(0, dash);
  }
  auto core = split_dots(rest);
  if (core.size() != 3) return refuse();
  auto major = number(core[0]);
  auto minor = number(core[1]);
  auto patch = number(core[2]);
  if (!major || !minor || !patch) return refuse();
  version.major = *major;
  version.minor = *minor;
  version.patch = *patch;
  return version;
}

std::strong_ordering compare_precedence(const SemanticVersion& a, const SemanticVersion& b) {
  if (auto c = a.major <=> b.major; c != 0) return c;
  if (auto c = a.minor <=> b.minor; c != 0) return c;
  if (auto c = a.patch <=> b.patch; c != 0) return c;
  if (a.pre_release.empty() || b.pre_release.empty()) {
    // A release outranks any of its pre-releases.
    return b.pre_release.size() == a.pre_release.size() ? std::strong_ordering::equal
           : a.pre_release.empty()                      ? std::strong_ordering::greater
                                                        : std::strong_ordering::less;
  }
  std::size_t common = std::min(a.pre_release.size(), b.pre_release.size());
  for (std::size_t i = 0; i < common; ++i) {
    if (auto c = compare_identifier(a.pre_release[i], b.pre_release[i]); c != 0) return c;
  }
  // When all shared identifiers are equal, the longer list wins: 1.0.0-alpha is below
  // 1.0.0-alpha.1.
  return a.pre_release.size() <=> b.pre_release.size();
}

}  // namespace quillmar::update
