/*
 * Parses roll expressions and checks the short text written back from their terms: lower case, no
 * spaces, an explicit die count, no leading plus or zeros.
 */
#include "share/chat/compact_expression.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "links/expression/parse_roll_expression.h"

namespace quillmar::share {
namespace {

TEST(CompactExpression, CanonicalShortText) {
  struct Case {
    std::string expression;
    std::string compact;
  };
  // A zero constant loses its minus but keeps its place: 1d20-0 becomes 1d20+0 and -0 becomes 0.
  // Constants are not added up here.
  const std::vector<Case> cases{
      {"d20 + 5", "1d20+5"},
      {"4D6 DL1", "4d6dl1"},
      {"-2 + 3d8kh2 - 1d4", "-2+3d8kh2-1d4"},
      {"+d20", "1d20"},
      {"-d4", "-1d4"},
      {"01d020kl01 - 007", "1d20kl1-7"},
      {"2d20KH1+2d6DH1+1", "2d20kh1+2d6dh1+1"},
      {"1d20-0", "1d20+0"},
      {"-0", "0"},
      {"100000000-100000000", "100000000-100000000"},
      {"10d10dh9+3d3kl3", "10d10dh9+3d3kl3"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.expression);
    auto parsed = links::parse_roll_expression(c.expression);
    ASSERT_TRUE(parsed);
    EXPECT_EQ(format_compact_expression(parsed.terms()), c.compact);
  }
}

}  // namespace
}  // namespace quillmar::share
