#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "text/unicode_text.h"

namespace quillmar::text {
namespace {

std::u16string lower(std::string_view text) { return full_lower_case(text); }

struct TrimCase {
  std::string_view text;
  std::string_view trimmed;
  const char* what;
};

TEST(TrimWhiteSpace, CutsTheUnicodePropertyAtBothEndsOnly) {
  // clang-format off
  const TrimCase cases[] = {
      {"", "", "empty"},
      {" \t\n", "", "ASCII white space only"},
      {"  ", "", "spaces only"},
      {"Alt+D", "Alt+D", "nothing to cut"},
      {" \t\xe2\x80\x83" "Alt+D\n ", "Alt+D", "U+2003 em space among ASCII ones"},
      {"\xc2\xa0" "1d20" "\xe3\x80\x80", "1d20", "U+00A0, U+3000"},
      {"\xe2\x80\xa8" "a b" "\xe2\x80\xa9\xc2\x85", "a b", "U+2028/9, U+0085; inner space kept"},
      {"\xe1\x9a\x80" "x" "\xe2\x80\xaf", "x", "U+1680, U+202F"},
      // Not White_Space: zero-width space and the BOM stay.
      {"\xe2\x80\x8b" "x", "\xe2\x80\x8b" "x", "U+200B zero-width space"},
      {"\xef\xbb\xbf" "x ", "\xef\xbb\xbf" "x", "U+FEFF byte-order mark"},
      {" \xff ", "\xff", "an invalid byte is text"},
  };
  // clang-format on
  for (const auto& c : cases) EXPECT_EQ(trim_white_space(c.text), c.trimmed) << c.what;
}

TEST(FullLowerCase, UsesTheDefaultFullMapping) {
  EXPECT_EQ(lower("FIREBALL"), lower("fireball"));
  // A capital sigma that ends a word becomes a final sigma; elsewhere a plain one.
  EXPECT_EQ(lower("\xce\x9f\xce\x94\xce\x9f\xce\xa3"),
            u"\u03bf\u03b4\u03bf\u03c2");                 // ΟΔΟΣ -> οδος
  EXPECT_EQ(lower("\xce\xa3\xce\x91"), u"\u03c3\u03b1");  // ΣΑ -> σα
  // Full mapping: İ lower-cases to i and a combining dot (two code units).
  EXPECT_EQ(lower("\xc4\xb0"), u"i\u0307");
  EXPECT_EQ(lower("\xc3\x9f"), u"\u00df");  // ß stays (lower-casing is not case folding)
}

}  // namespace
}  // namespace quillmar::text
