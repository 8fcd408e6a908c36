/*
 * Checks how shortcut text is sorted into valid, invalid and reserved, when two texts name the
 * same shortcut, and how a shortcut's status is written as JSON. Samples cover the sorting rules,
 * and a loop then runs the reserved table itself through the same check. No desktop is involved:
 * the tests pass in text or a status and compare the answer.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "shell/shortcut/shortcut_status.h"
#include "shell/shortcut/validate_accelerator.h"

namespace quillmar::shell::shortcut {
namespace {

struct CheckCase {
  const char* text;
  AcceleratorCheck::Kind kind;
  // googletest finds this by argument-dependent lookup and prints the text, not the raw bytes, as
  // the parameter.
  friend void PrintTo(const CheckCase& c, std::ostream* out) { *out << c.text; }
};

class ValidateAccelerator : public ::testing::TestWithParam<CheckCase> {};

TEST_P(ValidateAccelerator, Decides) {
  EXPECT_EQ(validate_accelerator(GetParam().text).kind, GetParam().kind) << GetParam().text;
}

using K = AcceleratorCheck::Kind;
// Shift alone does not make a shortcut, and a modifier needs a key. Spaces around the text, letter
// case and modifier order do not matter. An extra modifier can lift a reservation: Super+C is
// reserved, Super+Control+C is valid.
INSTANTIATE_TEST_SUITE_P(
    Texts, ValidateAccelerator,
    ::testing::Values(CheckCase{"", K::invalid}, CheckCase{"   ", K::invalid},
                      CheckCase{"D", K::invalid}, CheckCase{"Shift+D", K::invalid},
                      CheckCase{"Alt+", K::invalid}, CheckCase{"Control+D", K::valid},
                      CheckCase{"Alt+Shift+D", K::valid}, CheckCase{"  Alt+Shift+D\t", K::valid},
                      CheckCase{"Super+F1", K::valid}, CheckCase{"Super+Shift+C", K::valid},
                      CheckCase{"Super+Control+C", K::valid}, CheckCase{"Super+C", K::reserved},
                      CheckCase{"Shift+Super+Z", K::reserved},
                      CheckCase{"super+shift+3", K::reserved},
                      CheckCase{" Super+Space ", K::reserved}));

TEST(ValidateAccelerator, EveryRowOfTheReservedTableIsReserved) {
  // Pins the table's size, so a row added or removed must be counted here too, and an empty table
  // cannot pass the loop unnoticed.
  ASSERT_EQ(reserved_accelerators().size(), 16u);
  for (auto text : reserved_accelerators()) {
    EXPECT_EQ(validate_accelerator(text).kind, K::reserved) << text;
  }
}

TEST(ValidateAccelerator, SameShortcutMeansBothValidWithEqualKeyIdentity) {
  EXPECT_TRUE(same_shortcut("Shift+Alt+D", "Alt+Shift+D"));
  EXPECT_TRUE(same_shortcut(" control+alt+k", "Alt+Control+K "));
  EXPECT_FALSE(same_shortcut("Alt+Shift+D", "Alt+D"));
  EXPECT_FALSE(same_shortcut("Alt+Shift+D", "Alt+Shift+E"));
  EXPECT_FALSE(same_shortcut("Super+Q", "Super+Q"));  // reserved is not a shortcut to compare
  EXPECT_FALSE(same_shortcut("Shift+D", "Shift+D"));  // nor is an invalid one
}

TEST(ShortcutStatus, JsonFormHasKindThenAccelerator) {
  EXPECT_EQ(write_shortcut_status_json({ShortcutKind::registered, "Alt+Shift+D"}),
            R"({"kind":"registered","accelerator":"Alt+Shift+D"})");
  EXPECT_EQ(write_shortcut_status_json({ShortcutKind::conflict, "Control+Alt+P"}),
            R"({"kind":"conflict","accelerator":"Control+Alt+P"})");
  EXPECT_EQ(write_shortcut_status_json({ShortcutKind::reserved, "Super+Q"}),
            R"({"kind":"reserved","accelerator":"Super+Q"})");
  EXPECT_EQ(write_shortcut_status_json({}), R"({"kind":"invalid","accelerator":""})");
  // The byte 0xff alone is not valid UTF-8, so it is written as U+FFFD, the bytes ef bf bd, and
  // the output stays valid JSON.
  EXPECT_EQ(write_shortcut_status_json({ShortcutKind::invalid, "\xff"}),
            "{\"kind\":\"invalid\",\"accelerator\":\"\xef\xbf\xbd\"}");
}

}  // namespace
}  // namespace quillmar::shell::shortcut
