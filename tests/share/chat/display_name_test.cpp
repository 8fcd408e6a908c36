/*
 * Feeds raw names through the cleaning step and expects the cleaned text, or no value when more
 * than 32 characters remain. Control characters become spaces, invisible ones vanish and the ends
 * are trimmed before the count. A name with nothing left is an empty text, not a refusal.
 */
#include "share/chat/display_name.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace quillmar::share {
namespace {

TEST(DisplayName, CleanedTrimmedAndLimited) {
  struct NameCase {
    std::string text;
    std::optional<std::string> expected;
  };
  const std::string thirty_two(32, 'n');
  // 32 characters but 64 bytes in UTF-8, so a limit counted in bytes would refuse it.
  std::string e_acute_32;
  for (int i = 0; i < 32; ++i) e_acute_32 += "\u00e9";
  const std::vector<NameCase> cases{
      {"Ranger", "Ranger"},
      {"  Ranger \u00a0\u3000", "Ranger"},
      {"\tRan\nger\t", "Ran ger"},
      {"Ran\u200bger", "Ranger"},
      {"**Ranger**", "**Ranger**"},  // escaped only where it is put into a message
      {"", ""},
      {"   ", ""},
      {"\u200b\ufeff", ""},
      {thirty_two, thirty_two},
      {"  " + thirty_two + "  ", thirty_two},
      {"\u200b" + thirty_two, thirty_two},
      {thirty_two + "n", std::nullopt},
      {std::string(31, 'n') + "\tn", std::nullopt},  // the tab is a space by then
      {e_acute_32, e_acute_32},                      // characters, not bytes
      {e_acute_32 + "\u00e9", std::nullopt},
      {"a\xff", "a\ufffd"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(clean_display_name(c.text), c.expected);
  }
  // This step alone does not trim, so the outer spaces stay.
  EXPECT_EQ(visible_name_characters(" A\u200b\nB "), " A B ");
}

}  // namespace
}  // namespace quillmar::share
