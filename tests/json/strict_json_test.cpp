#include "json/strict_json.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace quillmar::json {
namespace {

// JSONTestSuite: y_ files must parse, n_ files must not (i_ files are the parser's choice).
TEST(StrictJson, AgreesWithJsonTestSuite) {
  std::filesystem::path dir = QUILLMAR_SHARED_TESTDATA "/JSONTestSuite/test_parsing";
  if (!std::filesystem::is_directory(dir)) GTEST_SKIP() << "no " << dir;
  int checked = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    auto name = entry.path().filename().string();
    if (name[0] != 'y' && name[0] != 'n') continue;
    std::ifstream in(entry.path(), std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(parse(text.str(), RepeatedKeys::TakeLast).ok(), name[0] == 'y') << name;
    ++checked;
  }
  EXPECT_GT(checked, 200);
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

}  // namespace
}  // namespace quillmar::json
