/*
 * Checks how command-line words become a link request. The words go to link_from_arguments as a
 * vector without the program name, and the request that comes back is flattened by describe into a
 * short string for comparison. The byte count, the joining of words and the repair of invalid
 * UTF-8 are tested through their own functions as well.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "links/request/link_from_arguments.h"

namespace quillmar::links {
namespace {

// The optional is tested before the variant is opened. The last line uses std::get, which throws
// if the request is of a kind not handled above it.
std::string describe(const std::optional<LinkRequest>& request) {
  if (!request) return "none";
  if (std::holds_alternative<OpenRequest>(*request)) return "open";
  if (auto* roll = std::get_if<RollRequest>(&*request)) return "roll " + roll->expression;
  if (auto* favorite = std::get_if<FavoriteRequest>(&*request)) return "favorite " + favorite->name;
  return "rejected " + std::string(rejection_text(std::get<RejectedRequest>(*request).reason));
}

// The length is the sum of the bytes of all words, without separators and with skipped words
// included: "roll", "-psn_0_1", "1d20" gives 4 + 8 + 4 = 16.
struct WordsCase {
  std::vector<std::string> words;
  std::string expected;
  std::uint64_t length;
};

// Words starting with "-psn_" are passed over wherever they stand, so the first remaining word
// decides. It is either an action or a whole link, and words after "open" or after a link are
// refused.
TEST(LinkFromArguments, ReadsTheFirstWordThenTheRest) {
  // clang-format off
  const std::vector<WordsCase> cases = {
      {{}, "none", 0},
      {{"-psn_0_12345"}, "none", 12},
      {{"-psn_", "-psn_x"}, "none", 11},
      {{"roll", "1d20", "+", "5"}, "roll 1d20 + 5", 10},
      {{"roll", "2d6+3"}, "roll 2d6+3", 9},
      {{"roll", "-psn_0_1", "1d20"}, "roll 1d20", 16},
      {{"-psn_0_1", "open"}, "open", 12},
      {{"roll"}, "rejected missing", 4},
      {{"roll", "", " "}, "rejected missing", 5},
      {{"roll", "1d7"}, "rejected not_an_expression", 7},
      {{"roll", "1d20\t"}, "rejected control_character", 9},  // refused although trimming would drop it
      {{"roll", "\xc2\x85" "1d20"}, "rejected control_character", 10},
      {{"favorite", "Fire", "ball"}, "favorite Fire ball", 16},
      {{"favorite", "  Fire", "ball  "}, "favorite Fire ball", 20},  // trimmed, inner spaces kept
      {{"favorite"}, "rejected missing", 8},
      {{"open"}, "open", 4},
      {{"open", "now"}, "rejected unknown_arguments", 7},
      {{"ROLL", "1d20"}, "rejected unknown_arguments", 8},
      {{"hello"}, "rejected not_quillmar", 5},
      {{"hello", "world"}, "rejected unknown_arguments", 10},
      {{"quillmar://roll/2d6%2B3"}, "roll 2d6+3", 23},
      {{"QUILLMAR://open"}, "open", 15},
      {{"quillmar://roll/1d7"}, "rejected not_an_expression", 19},
      {{"quillmar://open", "x"}, "rejected unknown_arguments", 16},
      {{"-psn_1", "quillmar://favorite/Fire%20ball"}, "favorite Fire ball", 37},
  };
  // clang-format on
  for (const auto& c : cases) {
    // The brackets show where each word ends, which tells {"roll", "1d20"} from {"roll 1d20"} in a
    // failure message.
    std::string label;
    for (const auto& w : c.words) label += "[" + w + "]";
    SCOPED_TRACE(label);
    EXPECT_EQ(describe(link_from_arguments(c.words)), c.expected);
    EXPECT_EQ(arguments_byte_length(c.words), c.length);
  }
}

TEST(LinkFromArguments, LimitsCountEveryArgumentFirst) {
  // All 32 words are skipped ones, so the result is "none". The 33rd would be skipped too, yet it
  // gives a refusal, because the count is tested before anything is dropped.
  std::vector<std::string> many(32, "-psn_");
  EXPECT_EQ(describe(link_from_arguments(many)), "none");
  many.push_back("-psn_");
  EXPECT_EQ(describe(link_from_arguments(many)), "rejected too_long");

  // 4 + 4 + 1016 is exactly 1024 bytes. The spaces put in by joining are not counted, and the
  // trailing ones are trimmed from the expression.
  std::vector<std::string> words = {"roll", "1d20", std::string(1016, ' ')};
  ASSERT_EQ(arguments_byte_length(words), 1024u);
  EXPECT_EQ(describe(link_from_arguments(words)), "roll 1d20");
  // One more space makes 1025 bytes, which is refused even though trimming would have removed it.
  words.back().push_back(' ');
  EXPECT_EQ(describe(link_from_arguments(words)), "rejected too_long");
  // Skipped arguments count toward the byte limit too.
  EXPECT_EQ(describe(link_from_arguments({"open", "-psn_" + std::string(1020, 'x')})),
            "rejected too_long");
}

TEST(LinkFromArguments, JoinsTheWordsAfterTheFirst) {
  EXPECT_EQ(join_arguments({}), "");
  EXPECT_EQ(join_arguments({"roll"}), "");
  // The empty word still gets its separators, hence two spaces in a row.
  EXPECT_EQ(join_arguments({"roll", "1d20", "", "+5"}), "1d20  +5");
}

TEST(LinkFromArguments, RepairedArgumentsReplaceInvalidUtf8) {
  // The literal is split because a hex escape takes all hex digits that follow, so "20" would
  // otherwise become part of it. The lone byte ff and the cut-off sequence c3 each turn into
  // U+FFFD, three bytes long.
  auto repaired = repaired_arguments({"roll",
                                      "1d\xff"
                                      "20",
                                      "\xc3"});
  EXPECT_EQ(repaired, (std::vector<std::string>{"roll",
                                                "1d\xef\xbf\xbd"
                                                "20",
                                                "\xef\xbf\xbd"}));
  // The replacement character is not a control character, so the text gets as far as the
  // expression parser and is refused there.
  EXPECT_EQ(describe(link_from_arguments(repaired)), "rejected not_an_expression");
}

}  // namespace
}  // namespace quillmar::links
