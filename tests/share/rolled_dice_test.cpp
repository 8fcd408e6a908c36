// The shared roll as the command table reads it from the interface's arguments.
#include "share/rolled_dice.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/command_args.h"
#include "fake_desktop.h"

namespace quillmar::share {
namespace {

// Wraps the JSON in a share_roll request and reads the argument by name, which is how a refusal
// gets its prefix. The text is spliced in unquoted, so it must be valid JSON; parse throws
// otherwise.
Result<RolledDice> read_roll(const std::string& roll_json) {
  testing::FakeDesktop desktop;
  desktop::CommandRequest request(
      desktop, "popover", "share_roll",
      desktop::CommandBody(nlohmann::json::parse("{\"roll\":" + roll_json + "}")), {}, nullptr);
  return app::arg<RolledDice>(request, "roll");
}

// The extra total is ignored, so a caller cannot supply one.
TEST(RolledDice, ReadsTheFourFields) {
  auto object = read_roll(
      R"({"label":"Attack","expression":"1d20+5","mode":"advantage","values":[4,17],"total":99})");
  ASSERT_TRUE(object) << object.error();
  EXPECT_EQ(*object, (RolledDice{"Attack", "1d20+5", persist::RollMode::Advantage, {4, 17}}));
  // An array is read by position: label, expression, mode, values.
  auto array = read_roll(R"(["", "7", "normal", []])");
  ASSERT_TRUE(array) << array.error();
  EXPECT_EQ(*array, (RolledDice{"", "7", persist::RollMode::Normal, {}}));
  // The largest value a u32 holds; one more is refused in the next test. Reading looks at types
  // and ranges only, so the empty expression passes here and is refused when the message is built.
  auto largest = read_roll(R"({"label":"","expression":"","mode":"normal","values":[4294967295]})");
  ASSERT_TRUE(largest) << largest.error();
  EXPECT_EQ(largest->values, std::vector<std::uint32_t>{4294967295u});
}

TEST(RolledDice, RefusalsNameWhatWasExpected) {
  struct Case {
    std::string roll;
    std::string text;
  };
  // Everything ahead of the values, so a row adds only those and the closing brace.
  const std::string head = R"("label":"","expression":"1d6","mode":"normal",)";
  // An array that is too short is refused by its length, an object by the name of the missing
  // field. Whole numbers outside the range are an invalid value, while 1.5 is an invalid type.
  // Mode names are case-sensitive.
  const std::vector<Case> cases{
      {"\"1d6\"", "invalid type: string \"1d6\", expected struct RolledDice"},
      {"null", "invalid type: null, expected struct RolledDice"},
      {R"(["", "1d6", "normal"])", "invalid length 3, expected struct RolledDice with 4 elements"},
      {R"({"label":"","expression":"1d6","mode":"normal"})", "missing field `values`"},
      {R"({"expression":"1d6","mode":"normal","values":[]})", "missing field `label`"},
      {"{" + head + R"("values":[-1]})", "invalid value: integer `-1`, expected u32"},
      {"{" + head + R"("values":[4294967296]})",
       "invalid value: integer `4294967296`, expected u32"},
      {"{" + head + R"("values":[1.5]})", "invalid type: floating point `1.5`, expected u32"},
      {"{" + head + R"("values":["3"]})", "invalid type: string \"3\", expected u32"},
      {"{" + head + R"("values":3})", "invalid type: integer `3`, expected a sequence"},
      {R"({"label":"","expression":"1d6","mode":"Normal","values":[]})",
       "unknown variant `Normal`, expected one of `normal`, `advantage`, `disadvantage`"},
      {R"({"label":1,"expression":"1d6","mode":"normal","values":[]})",
       "invalid type: integer `1`, expected a string"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.roll);
    auto read = read_roll(c.roll);
    // Stops here if the roll was accepted, as there would be no error to read.
    ASSERT_FALSE(read);
    EXPECT_EQ(read.error(), "invalid args `roll` for command `share_roll`: " + c.text);
  }
}

}  // namespace
}  // namespace quillmar::share
