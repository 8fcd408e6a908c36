/*
 * Holds the strict parser to a suite of JSON texts, each with its own verdict, then pins down
 * repeated keys and the white space around a value with short literals. The suite runs in the mode
 * that takes the last of repeated keys.
 */
#include "json/strict_json.h"

#include <gtest/gtest.h>

#include "json_test_suite.h"

namespace quillmar::json {
namespace {

using quillmar::testing::JsonTestSuite;

TEST_F(JsonTestSuite, StrictParserAgrees) {
  auto cases = this->cases();
  for (const auto& c : cases) {
    EXPECT_EQ(parse(c.text, RepeatedKeys::TakeLast).ok(), c.must_parse) << c.name;
  }
  // Without this, a suite that loaded no cases would pass.
  EXPECT_GT(cases.size(), 200u);
}

TEST(StrictJson, RepeatedKeys) {
  EXPECT_FALSE(parse(R"({"a":1,"a":2})", RepeatedKeys::Refuse));
  EXPECT_FALSE(parse(R"({"x":{"a":1,"a":2}})", RepeatedKeys::Refuse));
  // A key counts as repeated only within one object, not across nested or neighbouring ones.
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

}  // namespace
}  // namespace quillmar::json
