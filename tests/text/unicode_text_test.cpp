#include <gtest/gtest.h>

#include <string>

#include "text/unicode_text.h"

namespace quillmar::text {
namespace {

std::u16string lower(std::string_view text) { return full_lower_case(text); }

TEST(TrimWhiteSpace, CutsTheUnicodePropertyAtBothEndsOnly) {
  EXPECT_EQ(trim_white_space(""), "");
  EXPECT_EQ(trim_white_space(" \t\n"), "");
  EXPECT_EQ(trim_white_space("\xc2\xa0" "1d20" "\xe3\x80\x80"), "1d20");  // U+00A0, U+3000
  EXPECT_EQ(trim_white_space("\xe2\x80\xa8" "a b" "\xe2\x80\xa9\xc2\x85"), "a b");  // U+2028/9, U+0085
  EXPECT_EQ(trim_white_space("\xe1\x9a\x80" "x" "\xe2\x80\xaf"), "x");  // U+1680, U+202F
  // Not White_Space: zero-width space and the BOM stay.
  EXPECT_EQ(trim_white_space("\xe2\x80\x8b" "x"), "\xe2\x80\x8b" "x");
  EXPECT_EQ(trim_white_space("\xef\xbb\xbf" "x "), "\xef\xbb\xbf" "x");
  // An invalid byte is text.
  EXPECT_EQ(trim_white_space(" \xff "), "\xff");
}

TEST(FullLowerCase, UsesTheDefaultFullMapping) {
  EXPECT_EQ(lower("FIREBALL"), lower("fireball"));
  // A capital sigma that ends a word becomes a final sigma; elsewhere a plain one.
  EXPECT_EQ(lower("\xce\x9f\xce\x94\xce\x9f\xce\xa3"), u"\u03bf\u03b4\u03bf\u03c2");  // ΟΔΟΣ -> οδος
  EXPECT_EQ(lower("\xce\xa3\xce\x91"), u"\u03c3\u03b1");                                // ΣΑ -> σα
  // Full mapping: İ lower-cases to i and a combining dot (two code units).
  EXPECT_EQ(lower("\xc4\xb0"), u"i\u0307");
  EXPECT_EQ(lower("\xc3\x9f"), u"\u00df");  // ß stays (lower-casing is not case folding)
}

}  // namespace
}  // namespace quillmar::text
