/*
 * Checks the two functions that prepare text for a chat post so that Markdown leaves it as typed.
 * One escapes signs throughout the text and deals with control, invisible and invalid characters;
 * the other escapes only the period of a number at the start. Both run through tables of inputs
 * and exact outputs.
 */
#include "share/chat/chat_markdown.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quillmar::share {
namespace {

struct Case {
  std::string text;
  std::string expected;
};

TEST(ChatMarkdown, MakesTextInert) {
  // The NUL case passes its length, 3, because a plain literal would end at the NUL.
  const std::vector<Case> cases{
      {R"(\*_~`|<>#-[]():@)", R"(\\\*\_\~\`\|\<\>\#\-\[\]\(\)\:\@)"},
      {"**bold** ||spoiler|| <@&1> https://x.example",
       R"(\*\*bold\*\* \|\|spoiler\|\| \<\@&1\> https\://x.example)"},
      {"a.b,c!d?e'f\"g$h%i^j+k=l{m}n/o;p", "a.b,c!d?e'f\"g$h%i^j+k=l{m}n/o;p"},
      {"Fl\u00e8che \u2694 \U0001F3B2", "Fl\u00e8che \u2694 \U0001F3B2"},
      // Controls, C1 ones included, become spaces.
      {std::string("a\0b", 3), "a b"},
      {"a\tb\nc\rd\x1f"
       "e\x7f"
       "f\u0085g\u009fh",
       "a b c d e f g h"},
      // Invisible characters go; their neighbours stay.
      {"a\u00adb\u034fc\u061cd\u115f\u1160e\u17b4\u17b5f\u180eg", "abcdefg"},
      {"a\u200b\u200c\u200d\u200e\u200fb\u202a\u202ec\u2060\u206fd", "abcd"},
      {"a\u3164b\ufe00\ufe0fc\ufeffd\uffa0e\ufff9\ufffbf\U000E0001\U000E007Fg", "abcdefg"},
      {"\u00ac\u00ae\u200a\u2010\u2070\u3165\ufe10\ufffc\U000E0080",
       "\u00ac\u00ae\u200a\u2010\u2070\u3165\ufe10\ufffc\U000E0080"},
      // Bad bytes cannot reach the post as they are.
      {"a\xff"
       "b\xc3",
       "a\ufffd"
       "b\ufffd"},
      {"", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(escape_chat_markdown(c.text), c.expected);
  }
}

TEST(ChatMarkdown, LeadingOrdinal) {
  // The period is escaped only straight after digits that open the text, where Markdown could
  // start a numbered list. "12.5" is changed too, although it is no list, while "1 . x" and "a 1.
  // b" stay.
  const std::vector<Case> cases{
      {"1. Opening volley", "1\\. Opening volley"},
      {"12.5", "12\\.5"},
      {"2024. The year", "2024\\. The year"},
      {"1.", "1\\."},
      {"1 . x", "1 . x"},
      {"a 1. b", "a 1. b"},
      {". x", ". x"},
      {"123", "123"},
      {"1d6: 4  [4]. 2. x", "1d6: 4  [4]. 2. x"},
      {"", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(escape_leading_ordinal(c.text), c.expected);
  }
}

}  // namespace
}  // namespace quillmar::share
