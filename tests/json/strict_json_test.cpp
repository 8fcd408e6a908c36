#include "json/strict_json.h"

#include <gtest/gtest.h>

#include "json/utf8.h"
#include "json_test_suite.h"

namespace quillmar::json {
namespace {

using quillmar::testing::JsonTestSuite;

TEST_F(JsonTestSuite, StrictParserAgrees) {
  auto cases = this->cases();
  for (const auto& c : cases) {
    EXPECT_EQ(parse(c.text, RepeatedKeys::TakeLast).ok(), c.must_parse) << c.name;
  }
  EXPECT_GT(cases.size(), 200u);
}

TEST(StrictJson, RepeatedKeys) {
  EXPECT_FALSE(parse(R"({"a":1,"a":2})", RepeatedKeys::Refuse));
  EXPECT_FALSE(parse(R"({"x":{"a":1,"a":2}})", RepeatedKeys::Refuse));
  EXPECT_TRUE(parse(R"({"a":{"a":1},"b":{"a":2}})", RepeatedKeys::Refuse));
  EXPECT_TRUE(parse(R"([{"a":1},{"a":2}])", RepeatedKeys::Refuse));
  auto last = parse(R"({"a":1,"a":3})", RepeatedKeys::TakeLast);
  ASSERT_TRUE(last);
  EXPECT_EQ((*last)["a"], 3);
}

TEST(StrictJson, OnlyWhiteSpaceAroundTheValue) {
  for (auto repeated : {RepeatedKeys::Refuse, RepeatedKeys::TakeLast}) {
    EXPECT_TRUE(parse(" \t\r\n{} \n", repeated));
    EXPECT_FALSE(parse("\xef\xbb\xbf{}", repeated));  // a byte-order mark is not white space
    EXPECT_FALSE(parse("{} \xef\xbb\xbf", repeated));
  }
}

TEST(Utf8, CountsAndControls) {
  EXPECT_EQ(utf8_scalar_count("a\xc3\xa9\xf0\x9f\x8e\xb2"), 3u);
  EXPECT_EQ(utf16_length("a\xc3\xa9\xf0\x9f\x8e\xb2"), 4u);
  for (const char* bad : {"\xc3", "\xed\xa0\x80", "\xc0\xaf", "\xf4\x90\x80\x80", "\xff"}) {
    EXPECT_FALSE(utf8_scalar_count(bad)) << bad;
  }
  EXPECT_TRUE(has_control_character("a\x7f"));
  EXPECT_TRUE(has_control_character("\xc2\x9f"));
  EXPECT_FALSE(has_control_character("\xc2\xa0"));
}

}  // namespace
}  // namespace quillmar::json
