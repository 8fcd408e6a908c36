/*
 * Reads a retry-after value into seconds and turns those into a bounded wait. read_retry_after
 * checks the characters, trims and matches the grammar before converting, yet its result may still
 * be negative, infinite or not a number. backoff_for filters those out, so the parsed number has
 * to pass through it before serving as a duration.
 */
#include "share/retry_after.h"

#include <locale.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

namespace quillmar::share {

namespace {

constexpr std::chrono::seconds default_backoff{5};
constexpr double shortest_backoff_seconds = 1;
constexpr double longest_backoff_seconds = 600;

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// Folds only ASCII capitals in text, so lower_word must already be lower case.
bool equals_ignoring_case(std::string_view text, std::string_view lower_word) {
  if (text.size() != lower_word.size()) return false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != lower_word[i]) return false;
  }
  return true;
}

// [digits][.digits][(e|E)[sign]digits], with at least one digit before the exponent.
bool is_decimal(std::string_view text) {
  std::size_t i = 0, digits = 0;
  while (i < text.size() && is_digit(text[i])) ++i, ++digits;
  if (i < text.size() && text[i] == '.') {
    ++i;
    while (i < text.size() && is_digit(text[i])) ++i, ++digits;
  }
  // Digits on both sides of the point are counted together: "5." and ".5" pass, "." alone does
  // not.
  if (digits == 0) return false;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    std::size_t exponent_digits = 0;
    while (i < text.size() && is_digit(text[i])) ++i, ++exponent_digits;
    if (exponent_digits == 0) return false;
  }
  // Trailing characters fail the match, as the s in "1.5s" does.
  return i == text.size();
}

// The number's grammar is checked first, so strtod only converts. The C locale keeps the
// decimal point a full stop whatever locale the desktop set.
double convert(const std::string& checked) {
  // Created on first use and kept for the life of the process.
  static const locale_t c_locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
  return strtod_l(checked.c_str(), nullptr, c_locale);
}

}  // namespace

std::optional<double> read_retry_after(std::string_view value) {
  for (char c : value) {
    // Where char is signed, bytes from 0x80 up are negative and fail the first comparison; where
    // it is unsigned, they fail the second.
    if (c != '\t' && (c < 0x20 || c > 0x7E)) return std::nullopt;
  }
  auto first = value.find_first_not_of(" \t");
  if (first == std::string_view::npos) return std::nullopt;
  auto last = value.find_last_not_of(" \t");
  std::string_view number = value.substr(first, last - first + 1);

  std::string_view unsigned_part = number;
  // The sign is taken off for the grammar check only; number keeps it for the conversion.
  if (!unsigned_part.empty() && (unsigned_part[0] == '+' || unsigned_part[0] == '-')) {
    unsigned_part.remove_prefix(1);
  }
  bool word = equals_ignoring_case(unsigned_part, "inf") ||
              equals_ignoring_case(unsigned_part, "infinity") ||
              equals_ignoring_case(unsigned_part, "nan");
  // strtod would also accept hexadecimal, which this test keeps away from it.
  if (!word && !is_decimal(unsigned_part)) return std::nullopt;
  // "1e999" fits the grammar but overflows to infinity, which backoff_for then treats as no value.
  return convert(std::string(number));
}

std::chrono::nanoseconds backoff_for(std::optional<double> retry_after) {
  // -0 passes ">= 0" and is raised to the shortest back-off like any small value.
  if (!retry_after || !std::isfinite(*retry_after) || !(*retry_after >= 0)) {
    return default_backoff;
  }
  // 0.2 becomes 1, 30.5 stays and 9999 becomes 600. The upper bound also keeps the conversion to
  // nanoseconds from overflowing.
  double seconds = std::clamp(*retry_after, shortest_backoff_seconds, longest_backoff_seconds);
  return std::chrono::round<std::chrono::nanoseconds>(std::chrono::duration<double>(seconds));
}

}  // namespace quillmar::share
