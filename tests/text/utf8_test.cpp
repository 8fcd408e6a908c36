/*
 * Checks UTF-8 counting, rejection of malformed bytes, and control characters.
 */
#include "text/utf8.h"

#include <gtest/gtest.h>

namespace quillmar::text {
namespace {

TEST(Utf8, CountsAndControls) {
  EXPECT_EQ(utf8_scalar_count("a\xc3\xa9\xf0\x9f\x8e\xb2"), 3u);
  // The four-byte character needs a surrogate pair: 1 + 1 + 2 = 4.
  EXPECT_EQ(utf16_length("a\xc3\xa9\xf0\x9f\x8e\xb2"), 4u);
  // Truncated, surrogate, overlong, beyond U+10FFFF, and a byte UTF-8 never uses.
  for (const char* bad : {"\xc3", "\xed\xa0\x80", "\xc0\xaf", "\xf4\x90\x80\x80", "\xff"}) {
    EXPECT_FALSE(utf8_scalar_count(bad)) << bad;
  }
  EXPECT_TRUE(has_control_character("a\x7f"));
  EXPECT_TRUE(has_control_character("\xc2\x9f"));
  EXPECT_FALSE(has_control_character("\xc2\xa0"));
}

}  // namespace
}  // namespace quillmar::text
