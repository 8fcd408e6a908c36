// Why the native check refused a dice expression; the codes are stable (0 to 8).
#pragma once

#include <cstdint>

namespace quillmar::links {

enum class ExpressionError : std::uint8_t {
  Empty = 0,             // nothing but white space
  TooLong = 1,           // more than 120 characters after trimming
  Syntax = 2,            // outside the grammar, including any byte outside ASCII
  TooManyTerms = 3,      // more than 20 terms
  UnsupportedDie = 4,    // sides other than 2, 3, 4, 6, 8, 10, 12, 20, 100
  NoDice = 5,            // a dice term with count 0
  TooManyDice = 6,       // more than 100 dice in all
  BadKeepDrop = 7,       // keep outside 1..count, drop outside 1..count-1
  ConstantTooLarge = 8,  // a constant above 100,000,000
};

}  // namespace quillmar::links
