// The record readers as command arguments read them: the same rules as the files.
#include "persist/record_readers.h"

#include <gtest/gtest.h>

#include "app/command_args.h"
#include "fake_desktop.h"
#include "persist/favorite.h"
#include "persist/last_custom.h"
#include "persist/persisted_json.h"

namespace quillmar::persist {
namespace {

// Reads one command argument from JSON text. The text is pasted into an object, as in
// {"value":[1]}, so it must be valid JSON by itself; otherwise the parse throws and no error
// Result comes back. The name looked up is always `value`, so passing another key stages a missing
// argument.
template <class T>
Result<T> read_arg(const std::string& value_json, const std::string& key = "value") {
  testing::FakeDesktop desktop;
  desktop::CommandRequest request(
      desktop, "popover", "save_test",
      desktop::CommandBody(nlohmann::json::parse("{\"" + key + "\":" + value_json + "}")), {},
      nullptr);
  return app::arg<T>(request, "value");
}

// The reader supplies only the tail of the message; the command name is the one given to the
// request in read_arg.
std::string invalid(const std::string& reader_text) {
  return "invalid args `value` for command `save_test`: " + reader_text;
}

TEST(RecordReaders, FavoritesAsAnArgument) {
  // Three accepted forms of a record: an object, where null counts as absent and the unknown `x`
  // is ignored; an array of six, whose missing seventh element reads as absent; and a full array
  // of seven. A mode is a text or an object with one key and a null value, so
  // {"disadvantage":null} gives Disadvantage.
  auto read = read_arg<std::vector<Favorite>>(
      R"([{"id":"a","name":"A","expression":"1d6","mode":"normal","damage":null,"x":1},
          ["b","B","2d6","advantage",null,"4d6"],
          ["c","C","3d6",{"disadvantage":null},null,null,"Ctrl+C"]])");
  ASSERT_TRUE(read) << read.error();
  EXPECT_EQ(*read, (std::vector<Favorite>{
                       {"a", "A", "1d6", RollMode::Normal, {}, {}, {}},
                       {"b", "B", "2d6", RollMode::Advantage, {}, "4d6", {}},
                       {"c", "C", "3d6", RollMode::Disadvantage, {}, {}, "Ctrl+C"},
                   }));
  EXPECT_TRUE(read_arg<std::vector<Favorite>>("[]"));
}

TEST(RecordReaders, RefusalsCarryTheReadersText) {
  struct Case {
    std::string value;
    std::string text;
  };
  // An array of 3, which lacks the mode, is too short, and one of 8 is too long for the 7 fields.
  // Mode names are case-sensitive, and the one-key form takes only null as its value, so
  // {"normal":true} is refused.
  const std::vector<Case> favorites{
      {"{}", "invalid type: map, expected a sequence"},
      {"[1]", "invalid type: integer `1`, expected struct Favorite"},
      {R"([{"id":"a","name":"A","expression":"1"}])", "missing field `mode`"},
      {R"([{"id":null,"name":"A","expression":"1","mode":"normal"}])",
       "invalid type: null, expected a string"},
      {R"([{"id":"a","name":"A","expression":"1","mode":"Normal"}])",
       "unknown variant `Normal`, expected one of `normal`, `advantage`, `disadvantage`"},
      {R"([{"id":"a","name":"A","expression":"1","mode":{}}])",
       "invalid type: map, expected enum RollMode"},
      {R"([{"id":"a","name":"A","expression":"1","mode":{"normal":true}}])",
       "invalid type: boolean `true`, expected unit variant"},
      {R"([{"id":"a","name":"A","expression":"1","mode":"normal","shortcut":5}])",
       "invalid type: integer `5`, expected a string"},
      {R"([["a","A","1"]])", "invalid length 3, expected struct Favorite with 7 elements"},
      {R"([["a","A","1","normal",null,null,null,null]])",
       "invalid length 8, expected fewer elements in array"},
  };
  for (const auto& c : favorites) {
    SCOPED_TRACE(c.value);
    auto read = read_arg<std::vector<Favorite>>(c.value);
    ASSERT_FALSE(read);
    EXPECT_EQ(read.error(), invalid(c.text));
  }
  // The object holds only `other`, so the lookup fails before the 1 is judged as a record.
  auto missing = read_arg<LastCustom>("1", "other");
  ASSERT_FALSE(missing);
  EXPECT_EQ(missing.error(), invalid("command save_test missing required key value"));
}

TEST(RecordReaders, LastCustomAsAnArgument) {
  auto object = read_arg<LastCustom>(R"({"name":"n","expression":" 1d4 ","mode":"advantage"})");
  ASSERT_TRUE(object);
  EXPECT_EQ(*object, (LastCustom{"n", " 1d4 ", RollMode::Advantage}));
  auto array = read_arg<LastCustom>(R"(["", "1d4", {"normal":null}])");
  ASSERT_TRUE(array);
  EXPECT_EQ(*array, (LastCustom{"", "1d4", RollMode::Normal}));
  // The array needs its mode as well, null is not a mode, and a bare expression is not a record.
  EXPECT_FALSE(read_arg<LastCustom>(R"(["", "1d4"])"));
  EXPECT_FALSE(read_arg<LastCustom>(R"({"name":"","expression":"1d4","mode":null})"));
  EXPECT_FALSE(read_arg<LastCustom>(R"("1d4")"));
}

TEST(RecordReaders, WholeNumbers) {
  struct Case {
    const char* json;
    std::optional<std::uint64_t> value;
  };
  // 18446744073709551615 is the largest unsigned 64-bit value; one more gives nothing. A number
  // written with a point or an exponent is refused even when its value is whole, as 1.0 and 1e2
  // show, while -0 reads as 0.
  for (const auto& c : std::vector<Case>{{"0", 0},
                                         {"-0", 0},
                                         {"18446744073709551615", 18446744073709551615ull},
                                         {"18446744073709551616", std::nullopt},
                                         {"-1", std::nullopt},
                                         {"1.0", std::nullopt},
                                         {"1e2", std::nullopt},
                                         {"\"1\"", std::nullopt},
                                         {"true", std::nullopt}}) {
    SCOPED_TRACE(c.json);
    EXPECT_EQ(whole_number(nlohmann::json::parse(c.json)), c.value);
  }
  // 4294967296 is one above the 32-bit maximum and must be refused; a plain cast would turn it
  // into 0.
  EXPECT_FALSE(read_value(nlohmann::json(4294967296ull), std::type_identity<std::uint32_t>{}));
  EXPECT_EQ(*read_value(nlohmann::json(4294967295ull), std::type_identity<std::uint32_t>{}),
            4294967295u);
}

TEST(PersistedJson, NestingIsBoundedOutsideStrings) {
  // nested(2) is "[[]]". The limit itself passes and one level more fails.
  auto nested = [](std::size_t depth) { return std::string(depth, '[') + std::string(depth, ']'); };
  EXPECT_TRUE(parse_persisted_json(nested(deepest_persisted_nesting)));
  EXPECT_FALSE(parse_persisted_json(nested(deepest_persisted_nesting + 1)));
  // Brackets inside texts, escaped quotes included, do not count.
  std::string text = "[\"" + std::string(1000, '[') + "\\\"" + std::string(1000, '{') + "\"]";
  EXPECT_TRUE(parse_persisted_json(text));
}

TEST(PersistedJson, AnEditorsByteOrderMarkIsIgnored) {
  auto parsed = parse_persisted_json("\xef\xbb\xbf{\"schemaVersion\":2}");
  ASSERT_TRUE(parsed);
  EXPECT_EQ((*parsed)["schemaVersion"], 2);
  // Only one mark is dropped; a second one stays in front of the object and makes the text
  // invalid.
  EXPECT_FALSE(parse_persisted_json("\xef\xbb\xbf\xef\xbb\xbf{}"));
}

}  // namespace
}  // namespace quillmar::persist
