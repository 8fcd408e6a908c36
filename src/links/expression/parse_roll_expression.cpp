/*
 * Checks and reads a dice expression in one pass without throwing. The text is trimmed, stripped
 * of inner white space and lower-cased into a fixed buffer, then cut at each sign, and every piece
 * is read as a dice term or a constant. The first bad term ends the parse with its error; the
 * limits on terms and dice are tested only after all terms have been read. Numbers saturate, so an
 * overlong one fails a range check instead of wrapping into a valid value.
 */
#include "links/expression/parse_roll_expression.h"

#include <array>
#include <limits>

namespace quillmar::links {
namespace {

constexpr std::uint64_t saturated = std::numeric_limits<std::uint64_t>::max();

// The range from tab to carriage return also takes in line feed, vertical tab and form feed.
bool is_space(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
bool is_digit(char c) { return c >= '0' && c <= '9'; }

bool all_digits(std::string_view text) {
  for (char c : text) {
    if (!is_digit(c)) return false;
  }
  return !text.empty();
}

// Index of the first non-digit at or after `from`.
std::size_t skip_digits(std::string_view text, std::size_t from) {
  while (from < text.size() && is_digit(text[from])) ++from;
  return from;
}

// Digits as an unsigned 64-bit value that stops at the maximum instead of wrapping.
std::uint64_t saturating_value(std::string_view digits) {
  std::uint64_t value = 0;
  for (char c : digits) {
    auto digit = static_cast<std::uint64_t>(c - '0');
    // Tested before multiplying, so the product cannot wrap. Once at the maximum, the value stays
    // there for all further digits.
    value = value > (saturated - digit) / 10 ? saturated : value * 10 + digit;
  }
  return value;
}

std::uint64_t saturating_add(std::uint64_t a, std::uint64_t b) {
  return a > saturated - b ? saturated : a + b;
}

constexpr std::array<std::uint64_t, 9> supported_dice = {2, 3, 4, 6, 8, 10, 12, 20, 100};

bool is_supported_die(std::uint64_t sides) {
  for (std::uint64_t size : supported_dice) {
    if (sides == size) return true;
  }
  return false;
}

// `error` means something only when `failed` is set, and `term` only when it is not.
struct TermReading {
  RollTerm term;
  bool failed = false;
  ExpressionError error = ExpressionError::Syntax;
};

TermReading refuse(ExpressionError error) { return TermReading{RollTerm{}, true, error}; }

// One term of the normalised text, its sign (if any) included.
TermReading read_term(std::string_view term) {
  bool negative = false;
  std::string_view body = term;
  // front() needs a non-empty term; the caller's pieces hold at least one character.
  if (body.front() == '+' || body.front() == '-') {
    negative = body.front() == '-';
    body.remove_prefix(1);
    // A lone sign, as in "1++2" or a trailing "+".
    if (body.empty()) return refuse(ExpressionError::Syntax);
  }

  // The dice form: [count] "d" sides [("k"|"d") ("h"|"l") amount]. The whole form is tested
  // before any of its values.
  std::size_t d = skip_digits(body, 0);
  // For "2d6kh1", `d` is 1, `sides_end` is 3 and the rule is "kh1". Without a 'd', `sides_end`
  // equals `d` and the dice form is skipped.
  std::size_t sides_end = d < body.size() && body[d] == 'd' ? skip_digits(body, d + 1) : d;
  if (sides_end > d + 1) {
    std::string_view rule = body.substr(sides_end);
    bool has_rule = !rule.empty();
    if (!has_rule || (rule.size() >= 3 && (rule[0] == 'k' || rule[0] == 'd') &&
                      (rule[1] == 'h' || rule[1] == 'l') && all_digits(rule.substr(2)))) {
      std::uint64_t count = d == 0 ? 1 : saturating_value(body.substr(0, d));
      std::uint64_t sides = saturating_value(body.substr(d + 1, sides_end - d - 1));
      // The die is checked before the count, so "0d7" is an unsupported die, not a term without
      // dice.
      if (!is_supported_die(sides)) return refuse(ExpressionError::UnsupportedDie);
      if (count == 0) return refuse(ExpressionError::NoDice);
      if (!has_rule) return TermReading{RollTerm::dice(negative, count, sides)};
      bool drop = rule[0] == 'd';
      std::uint64_t amount = saturating_value(rule.substr(2));
      // The count is at least 1 here, so `count - 1` cannot wrap. With one die, "kh1" passes but
      // "dl1" is refused, as it would leave nothing.
      if (amount == 0 || amount > (drop ? count - 1 : count)) {
        return refuse(ExpressionError::BadKeepDrop);
      }
      auto end = rule[1] == 'h' ? KeepDropEnd::Highest : KeepDropEnd::Lowest;
      return TermReading{RollTerm::dice(negative, count, sides, amount, drop, end)};
    }
  }

  // Broken dice forms such as "2d" or "2d6kh" also end here, as syntax errors.
  if (!all_digits(body)) return refuse(ExpressionError::Syntax);
  std::uint64_t value = saturating_value(body);
  // This limit comes before the cast, which keeps both the conversion and the negation in range.
  if (value > largest_constant) return refuse(ExpressionError::ConstantTooLarge);
  auto signed_value = static_cast<std::int64_t>(value);
  return TermReading{RollTerm::constant(negative ? -signed_value : signed_value)};
}

}  // namespace

ExpressionResult parse_roll_expression(std::string_view text) {
  // Runs over the untrimmed text, so a non-ASCII byte wins over the empty and length errors.
  for (char c : text) {
    if (static_cast<unsigned char>(c) >= 0x80) return ExpressionError::Syntax;
  }
  std::size_t first = 0;
  std::size_t last = text.size();
  while (first < last && is_space(text[first])) ++first;
  while (last > first && is_space(text[last - 1])) --last;
  if (first == last) return ExpressionError::Empty;
  // Inner white space counts towards the length. This check also keeps the writes to `buffer` in
  // bounds.
  if (last - first > longest_expression) return ExpressionError::TooLong;

  std::array<char, longest_expression> buffer{};
  std::size_t length = 0;
  for (std::size_t i = first; i < last; ++i) {
    char c = text[i];
    // White space is dropped even between digits: "1 0" reads as 10.
    if (is_space(c)) continue;
    buffer[length++] = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
  }
  std::string_view normalised(buffer.data(), length);

  // Terms past the twentieth are still read: an error inside one wins over the term limit.
  std::array<RollTerm, most_terms> terms{};
  std::size_t term_count = 0;
  std::uint64_t dice_total = 0;
  for (std::size_t start = 0; start < normalised.size();) {
    // Starting one past `start` steps over the term's own sign, so "2d6-1" splits into "2d6" and
    // "-1".
    std::size_t stop = start + 1;
    while (stop < normalised.size() && normalised[stop] != '+' && normalised[stop] != '-') ++stop;
    TermReading reading = read_term(normalised.substr(start, stop - start));
    if (reading.failed) return reading.error;
    if (reading.term.kind == RollTermKind::Dice) {
      dice_total = saturating_add(dice_total, reading.term.count);
    }
    // Extra terms are counted but not stored, as the array has no room for them.
    if (term_count < most_terms) terms[term_count] = reading.term;
    ++term_count;
    start = stop;
  }
  // Must precede the copy below, which relies on `term_count` fitting the array.
  if (term_count > most_terms) return ExpressionError::TooManyTerms;
  if (dice_total > most_dice) return ExpressionError::TooManyDice;
  return std::vector<RollTerm>(terms.begin(),
                               terms.begin() + static_cast<std::ptrdiff_t>(term_count));
}

}  // namespace quillmar::links
