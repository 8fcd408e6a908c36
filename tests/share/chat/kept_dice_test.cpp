/*
 * Checks two selection rules: which dice of a term are picked from one end of the ranking, and
 * which of two values counts with advantage or disadvantage. Both look at face values and settle
 * ties in favour of the earlier draw.
 */
#include "share/chat/kept_dice.h"

#include <gtest/gtest.h>

#include <vector>

namespace quillmar::share {
namespace {

using links::KeepDropEnd;

TEST(KeptDice, SelectsByValueWithTiesInDrawOrder) {
  struct Case {
    std::vector<std::uint32_t> values;
    std::uint64_t amount;
    KeepDropEnd end;
    std::vector<std::size_t> selected;
  };
  // The results are indices in rank order, not draw order: the lowest three of 2, 1, 2, 1 are the
  // ones at 1 and 3, then the first two at 0. An amount above the count selects everything, zero
  // nothing.
  const std::vector<Case> cases{
      {{6, 6, 2}, 1, KeepDropEnd::Highest, {0}},
      {{6, 6, 2}, 2, KeepDropEnd::Highest, {0, 1}},
      {{3, 6, 1, 6}, 1, KeepDropEnd::Lowest, {2}},
      {{2, 1, 2, 1}, 3, KeepDropEnd::Lowest, {1, 3, 0}},
      {{4, 4, 4, 4}, 2, KeepDropEnd::Highest, {0, 1}},
      {{4, 4, 4, 4}, 2, KeepDropEnd::Lowest, {0, 1}},
      {{1, 5, 3}, 3, KeepDropEnd::Highest, {1, 2, 0}},
      {{1, 5, 3}, 9, KeepDropEnd::Lowest, {0, 2, 1}},
      {{1, 5, 3}, 0, KeepDropEnd::Lowest, {}},
      {{}, 1, KeepDropEnd::Highest, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.values) + " amount " + std::to_string(c.amount));
    EXPECT_EQ(select_kept_dice(c.values, c.amount, c.end), c.selected);
  }
}

TEST(KeptDice, AdvantageKeepsOneOfTwo) {
  struct Case {
    std::uint32_t first;
    std::uint32_t second;
    bool advantage;
    std::array<bool, 2> kept;
  };
  // A tie keeps the first value in both modes, so exactly one flag is set in each row.
  const std::vector<Case> cases{
      {4, 17, true, {false, true}},  {17, 4, true, {true, false}},  {4, 17, false, {true, false}},
      {17, 4, false, {false, true}}, {12, 12, true, {true, false}}, {12, 12, false, {true, false}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.first) + " " + std::to_string(c.second) +
                 (c.advantage ? " advantage" : " disadvantage"));
    EXPECT_EQ(pick_advantage_die(c.first, c.second, c.advantage), c.kept);
  }
}

}  // namespace
}  // namespace quillmar::share
