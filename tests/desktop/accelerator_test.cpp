/*
 * Checks how shortcut text such as "Alt+Shift+D" is split into a set of modifier bits and one key
 * name. A table of texts covers accepted spellings and refused ones, and a second test feeds every
 * key name the parser lists back through it. The last test separates what is kept from what is
 * compared: the text stays as written, while equality and order look at modifiers and key alone.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "desktop/accelerator.h"

namespace quillmar::desktop {
namespace {

struct ParseCase {
  const char* text;
  bool parses;
  std::uint8_t modifiers;
  const char* key;
  // GoogleTest finds this by argument lookup and prints a case as its text instead of its raw
  // bytes.
  friend void PrintTo(const ParseCase& c, std::ostream* out) { *out << c.text; }
};

class AcceleratorParse : public ::testing::TestWithParam<ParseCase> {};

TEST_P(AcceleratorParse, GivesTheModifierSetAndTheKey) {
  const auto& c = GetParam();
  auto parsed = parse_accelerator(c.text);
  ASSERT_EQ(parsed.has_value(), c.parses) << c.text;
  // A refused text has no modifiers or key to compare, which is why those rows carry 0 and "".
  if (!parsed) return;
  EXPECT_EQ(parsed->modifiers, c.modifiers) << c.text;
  EXPECT_EQ(parsed->key, c.key) << c.text;
}

constexpr std::uint8_t ctrl = modifier_control, alt = modifier_alt, shift = modifier_shift,
                       super = modifier_super;

// Modifiers may come in any order and case, but each at most once and before the key: "Alt+Alt+D"
// and "D+Alt" are refused. The plus sign only separates, so "Alt++" names no key. Spaces are not
// skipped either.
INSTANTIATE_TEST_SUITE_P(
    Texts, AcceleratorParse,
    ::testing::Values(
        ParseCase{"Alt+Shift+D", true, alt | shift, "D"},
        ParseCase{"Shift+Alt+D", true, alt | shift, "D"},
        ParseCase{"alt+SHIFT+d", true, alt | shift, "D"},
        ParseCase{"Control+Alt+5", true, ctrl | alt, "5"},
        ParseCase{"Super+Shift+3", true, super | shift, "3"},
        ParseCase{"Control+Alt+Shift+Super+F12", true, ctrl | alt | shift | super, "F12"},
        ParseCase{"Control+pagedown", true, ctrl, "PageDown"}, ParseCase{"Alt+Up", true, alt, "Up"},
        ParseCase{"Alt+-", true, alt, "-"}, ParseCase{"Alt+/", true, alt, "/"},
        ParseCase{"Control+Space", true, ctrl, "Space"},
        ParseCase{"D", true, 0, "D"},  // parses; validation refuses it
        ParseCase{"Shift+D", true, shift, "D"},
        // Not accelerators at all.
        ParseCase{"", false, 0, ""}, ParseCase{"+", false, 0, ""}, ParseCase{"Alt+", false, 0, ""},
        ParseCase{"Alt++", false, 0, ""}, ParseCase{"+D", false, 0, ""},
        ParseCase{"Alt+Alt+D", false, 0, ""}, ParseCase{"D+Alt", false, 0, ""},
        ParseCase{"Alt+Shift", false, 0, ""}, ParseCase{"Alt + D", false, 0, ""},
        ParseCase{" Alt+D", false, 0, ""},  // the callers trim
        ParseCase{"Ctrl+D", false, 0, ""}, ParseCase{"Alt+F13", false, 0, ""},
        ParseCase{"Alt+[", false, 0, ""}, ParseCase{"Alt+DD", false, 0, ""},
        ParseCase{"Alt+Escape", false, 0, ""}, ParseCase{"Alt+\xc3\x84", false, 0, ""}));

TEST(AcceleratorParse, EveryKeyNameOfTheRecorderParsesInItsOwnSpelling) {
  // 66 names in all. A name added to the list or taken from it has to be reflected in this sum.
  ASSERT_EQ(accelerator_key_names().size(), 26u + 10u + 12u + 9u + 4u + 5u);
  for (auto name : accelerator_key_names()) {
    auto parsed = parse_accelerator("Control+" + std::string(name));
    ASSERT_TRUE(parsed) << name;
    // The key must come back in exactly the listed spelling, so the names are already in the form
    // the parser produces.
    EXPECT_EQ(parsed->key, name);
  }
}

TEST(AcceleratorParse, KeepsTheTextAndComparesByKeyIdentityAlone) {
  auto written = parse_accelerator("shift+alt+d");
  auto canonical = parse_accelerator("Alt+Shift+D");
  ASSERT_TRUE(written && canonical);
  EXPECT_EQ(written->text, "shift+alt+d");
  EXPECT_EQ(*written, *canonical);
  // Neither sorts before the other, so an ordered set or map treats the two spellings as one
  // shortcut, in step with the equality above.
  EXPECT_FALSE(*written < *canonical || *canonical < *written);
  EXPECT_NE(*written, *parse_accelerator("Alt+D"));
  EXPECT_NE(*written, *parse_accelerator("Alt+Shift+E"));
}

}  // namespace
}  // namespace quillmar::desktop
