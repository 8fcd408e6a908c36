// The backend's own check of a dice expression, for roll links and shared rolls. Narrower than
// the interface's notation: ASCII only, and numbers saturate at the u64 maximum instead of being
// read exactly. Pure: no state, no output; the only allocation is the returned list.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

#include "links/expression/expression_error.h"
#include "links/expression/roll_term.h"

namespace quillmar::links {

inline constexpr std::size_t longest_expression = 120;
inline constexpr std::size_t most_terms = 20;
inline constexpr std::uint64_t most_dice = 100;
inline constexpr std::uint64_t largest_constant = 100'000'000;

// The terms of an accepted expression (1 to 20, owned), or the one reason it was refused.
class [[nodiscard]] ExpressionResult {
 public:
  ExpressionResult(std::vector<RollTerm> terms) : terms_(std::move(terms)) {}  // NOLINT: implicit
  ExpressionResult(ExpressionError error) : error_(error), ok_(false) {}       // NOLINT

  bool ok() const { return ok_; }
  explicit operator bool() const { return ok_; }
  const std::vector<RollTerm>& terms() const { return terms_; }  // empty when refused
  ExpressionError error() const { return error_; }               // meaningful only when refused

 private:
  std::vector<RollTerm> terms_;
  ExpressionError error_ = ExpressionError::Empty;
  bool ok_ = true;
};

// Takes UTF-8 text of any length.
ExpressionResult parse_roll_expression(std::string_view text);

}  // namespace quillmar::links
