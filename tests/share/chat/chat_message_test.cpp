/*
 * Runs the chat message builder over tables of rolls and compares the finished text or the
 * refusal. Each row gives an expression, a mode, a label, the drawn values and a display name;
 * run() makes a RolledDice of it, builds the message and folds the result into one variant, so
 * texts and refusals can share a table. The last test leaves the text aside and looks at the
 * rebuilt dice, modifier and total directly.
 */
#include "share/chat/chat_message.h"

#include <gtest/gtest.h>

#include <string>
#include <variant>
#include <vector>

#include "share/chat/shared_roll.h"

namespace quillmar::share {
namespace {

using persist::RollMode;
using R = ChatTextRefusal;
using Outcome = std::variant<std::string, ChatTextRefusal>;
constexpr RollMode N = RollMode::Normal;
constexpr RollMode A = RollMode::Advantage;
constexpr RollMode D = RollMode::Disadvantage;

// Folds success and refusal into one variant, so a single comparison covers both. Variants holding
// different alternatives are unequal, so a row that expects text fails on any refusal, and the
// other way round.
Outcome outcome(const Result<std::string, ChatTextRefusal>& result) {
  if (result) return result.value();
  return result.error();
}

struct Case {
  std::string expression;
  RollMode mode;
  std::string label;
  // In draw order, running through the dice terms from left to right. A d20 rolled with advantage
  // or disadvantage takes two values.
  std::vector<std::uint32_t> values;
  std::string name;
  Outcome expected;
};

void run(const std::vector<Case>& cases) {
  for (const auto& c : cases) {
    // Names the row, since every row reports the same source line. Mode and values are not part of
    // the trace.
    SCOPED_TRACE("expression " + c.expression + ", label " + c.label + ", name " + c.name);
    RolledDice roll{c.label, c.expression, c.mode, c.values};
    EXPECT_EQ(outcome(build_chat_message(roll, c.name)), c.expected);
  }
}

// A dropped die is still printed but not counted: 4d6dl1 with 3, 6, 1, 6 gives 3 + 6 + 6 = 15. A
// subtracted die carries its minus inside the brackets, while constants follow them: 5 + 2 - 3 - 1
// = 3.
TEST(ChatMessage, FinishedMessages) {
  // clang-format off
  run({
      {"1d20+5", N, "Attack", {17}, "Ranger", "Ranger rolled Attack (1d20+5): 22  [17] + 5"},
      {"1d20+5", N, "", {17}, "", "1d20+5: 22  [17] + 5"},
      {"d20", A, "", {4, 17}, "", "1d20 (Advantage): 17  [4 dropped, 17]"},
      {"1d20+5", D, "Dex save", {12, 12}, "",
       "Dex save (1d20+5, Disadvantage): 17  [12, 12 dropped] + 5"},
      {"4d6dl1", N, "Stats", {3, 6, 1, 6}, "", "Stats (4d6dl1): 15  [3, 6, 1 dropped, 6]"},
      {"2d6-1d4-1", N, "", {5, 2, 3}, "", "2d6-1d4-1: 3  [5, 2, -3] - 1"},
      {"7", N, "", {}, "", "7: 7"},
      {"1d6", N, "1. Opening volley", {4}, "", "1\\. Opening volley (1d6): 4  [4]"},
  });
  // clang-format on
}

// Constants merge into one modifier after the brackets, left out when it is zero, although the
// expression keeps its terms: 1d6+2-2 with a 3 prints no modifier. Dice are ranked by face before
// the sign applies, so -2d6dl1 with 1 and 6 drops the 1 and totals -6.
TEST(ChatMessage, DiceAreRebuiltFromTheValues) {
  std::string twos = "2";
  // Appends 99 more to the first 2, making the 100 faces that 100d2 prints in full.
  for (int i = 1; i < 100; ++i) twos += ", 2";
  // clang-format off
  run({
      {"1d20+5", A, "", {3, 18}, "", "1d20+5 (Advantage): 23  [3 dropped, 18] + 5"},
      {"2d20kh1", N, "", {9, 14}, "", "2d20kh1: 14  [9 dropped, 14]"},
      {"d20 + 3", D, "", {5, 9}, "", "1d20+3 (Disadvantage): 8  [5, 9 dropped] + 3"},
      // Ties keep draw order: the first of equal values ranks first.
      {"3d6kh1", N, "", {6, 6, 2}, "", "3d6kh1: 6  [6, 6 dropped, 2 dropped]"},
      {"3d6dh1", N, "", {6, 6, 2}, "", "3d6dh1: 8  [6 dropped, 6, 2]"},
      {"4d6kl2-1d4", N, "", {5, 2, 2, 1, 4}, "",
       "4d6kl2-1d4: -1  [5 dropped, 2, 2 dropped, 1, -4]"},
      {"-2d6dl1", N, "", {1, 6}, "", "-2d6dl1: -6  [-1 dropped, -6]"},
      {"1d4-10", N, "", {2}, "", "1d4-10: -8  [2] - 10"},
      {"-7", N, "", {}, "", "-7: -7"},
      {"3+4", N, "", {}, "", "3+4: 7"},
      {"1d20-0", N, "", {10}, "", "1d20+0: 10  [10]"},
      {"d6 + 2 - 2", N, "", {3}, "", "1d6+2-2: 3  [3]"},
      // Dashes the interface or a keyboard may produce read as "-".
      {"1d20\u20132", N, "", {10}, "", "1d20-2: 8  [10] - 2"},
      {"1d20\u20142", N, "", {10}, "", "1d20-2: 8  [10] - 2"},
      {"1d20\u22122", N, "", {10}, "", "1d20-2: 8  [10] - 2"},
      {"100d2", N, "", std::vector<std::uint32_t>(100, 2), "", "100d2: 200  [" + twos + "]"},
  });
  // clang-format on
}

// A label is compared with the expression without regard to spacing but with regard to case, so
// 1D20+5 is shown beside 1d20+5. A blank name leaves out the "rolled" part altogether.
TEST(ChatMessage, LabelAndName) {
  // The longest label accepted. Surrounding whitespace is trimmed before counting, and one
  // character more is refused.
  std::string sixty_four(64, 'x');
  // clang-format off
  run({
      // A label that only repeats the expression is not shown.
      {"1d20 + 5", N, "1d20+5", {1}, "", "1d20+5: 6  [1] + 5"},
      {"1d20+5", N, " 1d20 + 5 ", {1}, "", "1d20+5: 6  [1] + 5"},
      {"1d20+5", N, "1D20+5", {1}, "", "1D20+5 (1d20+5): 6  [1] + 5"},
      {"-2 + 3d8kh2 - 1d4", N, "-2 + 3d8kh2 - 1d4", {1, 2, 3, 4}, "",
       "-2+3d8kh2-1d4: -1  [1 dropped, 2, 3, -4] - 2"},
      {"1d20", A, "1d20", {1, 2}, "", "1d20 (Advantage): 2  [1 dropped, 2]"},
      {"1d6", N, " \t" + sixty_four + "\u00a0\n", {1}, "", sixty_four + " (1d6): 1  [1]"},
      {"1d6", N, sixty_four + "y", {1}, "", R::LabelTooLong},
      {"1d6", N, std::string(64, 'e') + "\u00e9", {1}, "", R::LabelTooLong},
      // Markup, mentions and hidden characters cannot reach the chat service.
      {"1d6", N, "*Crit*", {1}, "", "\\*Crit\\* (1d6): 1  [1]"},
      {"1d6", N, "Hit\nhard", {1}, "", "Hit hard (1d6): 1  [1]"},
      {"1d6", N, "@everyone", {1}, "", "\\@everyone (1d6): 1  [1]"},
      {"1d6", N, "", {1}, "Ran\u200bger", "Ranger rolled 1d6: 1  [1]"},
      {"1d6", N, "", {1}, "  <@123>  ", "\\<\\@123\\> rolled 1d6: 1  [1]"},
      {"1d6", N, "", {1}, " \t ", "1d6: 1  [1]"},
      {"1d6", N, "", {1}, std::string(32, 'n'), std::string(32, 'n') + " rolled 1d6: 1  [1]"},
      {"1d6", N, "", {1}, std::string(33, 'n'), R::NameRefused},
      // Only a message that begins with an ordinal is escaped.
      {"1d6", N, "1. Opening volley", {4}, "Ranger",
       "Ranger rolled 1. Opening volley (1d6): 4  [4]"},
      {"1d6", N, "", {4}, "2. Ranger", "2\\. Ranger rolled 1d6: 4  [4]"},
  });
  // clang-format on
}

// Advantage and disadvantage need one added d20 as the only die: 2d20 and -1d20 are refused even
// with two values at hand. For 1d20+5 with advantage, one value is too few and three leave one
// over.
TEST(ChatMessage, RefusesWhatDoesNotFitTheExpression) {
  // clang-format off
  run({
      {"1d20+5", A, "", {3}, "", R::TooFewValues},
      {"1d20+5", A, "", {3, 18, 4}, "", R::ValuesLeftOver},
      {"2d20kh1", A, "", {9, 14}, "", R::ModeNeedsPlainD20},
      {"d20 + d20", D, "", {9, 14}, "", R::ModeNeedsPlainD20},
      {"-1d20", A, "", {9, 14}, "", R::ModeNeedsPlainD20},
      {"2d20", A, "", {9, 14}, "", R::ModeNeedsPlainD20},
      {"1d12", A, "", {9, 11}, "", R::ModeNeedsPlainD20},
      {"5", A, "", {}, "", R::ModeNeedsPlainD20},
      {"1d6", N, "", {0}, "", R::ValueOutOfRange},
      {"1d6", N, "", {7}, "", R::ValueOutOfRange},
      {"1d20", A, "", {21, 3}, "", R::ValueOutOfRange},
      {"2d6+1d4", N, "", {1, 2}, "", R::TooFewValues},
      {"7", N, "", {1}, "", R::ValuesLeftOver},
      {"1d7", N, "", {1}, "", R::BadExpression},
      {"", N, "", {}, "", R::BadExpression},
      {"1d20\u00a0", N, "", {1}, "", R::BadExpression},
      // 101 values pass the count but fit no accepted expression; 102 are refused unread.
      {"100d6", N, "", std::vector<std::uint32_t>(101, 1), "", R::ValuesLeftOver},
      {"not dice", N, "", std::vector<std::uint32_t>(102, 1), "", R::TooManyValues},
      // Dice are checked before the label, the label before the name.
      {"1d6", N, std::string(65, 'x'), {7}, std::string(33, 'n'), R::ValueOutOfRange},
      {"1d6", N, std::string(65, 'x'), {6}, std::string(33, 'n'), R::LabelTooLong},
  });
  // clang-format on
}

TEST(SharedRoll, KeptFlagsModifierAndTotal) {
  auto shared = rebuild_shared_roll({"", "d20 + 2 - 1d4 - 3", N, {15, 4}});
  // Stops on a refusal, as the checks below dereference the result.
  ASSERT_TRUE(shared);
  EXPECT_EQ(shared->mode, N);
  // The flags are subtracted, then kept; the value itself stays positive. The constants give 2 - 3
  // = -1, and the total is 15 - 4 - 1 = 10.
  EXPECT_EQ(shared->dice, (std::vector<SharedDie>{{15, false, true}, {4, true, true}}));
  EXPECT_EQ(shared->modifier, -1);
  EXPECT_EQ(shared->total, 10);

  auto advantage = rebuild_shared_roll({"", "1d20+5", A, {3, 18}});
  ASSERT_TRUE(advantage);
  EXPECT_EQ(advantage->mode, A);
  // Both draws stay in the list, but only the kept one counts: 18 + 5 = 23.
  EXPECT_EQ(advantage->dice, (std::vector<SharedDie>{{3, false, false}, {18, false, true}}));
  EXPECT_EQ(advantage->total, 23);
}

}  // namespace
}  // namespace quillmar::share
