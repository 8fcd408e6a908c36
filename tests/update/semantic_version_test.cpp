/*
 * Tests reading version texts and ranking them. Texts are parsed first and the results compared,
 * so the chain also proves that each text in it is accepted. Precedence runs from the three
 * numbers to the pre-release parts and leaves build metadata out.
 */
#include "update/semantic_version.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quillmar::update {
namespace {

SemanticVersion parsed(const std::string& text) {
  auto version = parse_semantic_version(text);
  EXPECT_TRUE(version.ok()) << text;
  return version.ok() ? *version : SemanticVersion{};
}

TEST(SemanticVersion, ReadsEveryPart) {
  // Only the first hyphen starts the pre-release, so "x-y" stays one part. Build metadata is kept
  // as one text and may have leading zeros, which a numeric pre-release part may not.
  auto version = parsed("10.20.30-rc.1.x-y+build.007");
  EXPECT_EQ(version.major, 10u);
  EXPECT_EQ(version.minor, 20u);
  EXPECT_EQ(version.patch, 30u);
  EXPECT_EQ(version.pre_release, (std::vector<std::string>{"rc", "1", "x-y"}));
  EXPECT_EQ(version.build, "build.007");
}

TEST(SemanticVersion, PrecedenceRisesAlongTheChain) {
  // Each one ranks below the next.
  const std::vector<std::string> chain = {
      "0.0.0",
      "0.0.1",
      "0.1.0",
      "0.9.9",
      "0.10.0",
      "1.0.0-0",
      "1.0.0-1",
      "1.0.0-2",
      "1.0.0-10",
      "1.0.0-a",
      "1.0.0-alpha",
      "1.0.0-alpha.1",
      "1.0.0-alpha.beta",
      "1.0.0-beta",
      "1.0.0-beta.2",
      "1.0.0-beta.11",
      "1.0.0-rc.1",
      "1.0.0",
      "1.0.1",
      "1.0.2-rc.1",
      "1.0.2",
      "1.2.0",
      "1.10.0",
      "2.0.0",
      "18446744073709551615.0.0",
  };
  // Compares neighbours in both directions. Numbers rank by value, not as text: 0.9.9 is below
  // 0.10.0, and beta.2 below beta.11. Numeric parts rank below words, and a pre-release below its
  // release.
  for (std::size_t i = 0; i + 1 < chain.size(); ++i) {
    auto lower = parsed(chain[i]);
    auto higher = parsed(chain[i + 1]);
    EXPECT_TRUE(compare_precedence(lower, higher) < 0) << chain[i] << " < " << chain[i + 1];
    EXPECT_TRUE(compare_precedence(higher, lower) > 0) << chain[i + 1] << " > " << chain[i];
    EXPECT_TRUE(compare_precedence(lower, lower) == 0) << chain[i];
  }
}

TEST(SemanticVersion, BuildMetadataDoesNotCount) {
  const std::vector<std::pair<std::string, std::string>> equal = {
      {"1.0.1", "1.0.1+build.5"},
      {"1.0.1+a", "1.0.1+b"},
      {"1.0.1-rc.1+x", "1.0.1-rc.1"},
  };
  for (const auto& [a, b] : equal) {
    EXPECT_TRUE(compare_precedence(parsed(a), parsed(b)) == 0) << a << " = " << b;
  }
}

TEST(SemanticVersion, RefusesMalformedTexts) {
  const std::vector<std::string> malformed = {
      "",
      "1",
      "1.0",
      "1.0.0.0",
      "01.0.0",
      "1.00.0",
      "1.0.00",
      "v1.0.0",
      " 1.0.0",
      "1.0.0 ",
      "1.0.0\n",
      "-1.0.0",
      "1.0.0-",
      "1.0.0+",
      "1.0.0-01",
      "1.0.0-a..b",
      "1.0.0-a.",
      "1.0.0+a..b",
      "1.0.0+a_b",
      "1.0.0-é",
      "1.0.0-a/b",
      "1.0.x",
      "1..0",
      "1.0.0++a",
      "18446744073709551616.0.0",  // past 64 bits
  };
  // The last text is one more than the largest 64-bit number, which the chain above accepts as a
  // major version; it must be refused, not wrapped round to 0.
  for (const auto& text : malformed) {
    EXPECT_FALSE(parse_semantic_version(text).ok()) << '"' << text << '"';
  }
}

}  // namespace
}  // namespace quillmar::update
