/*
 * Checks how a link's text is turned into a request or a refusal. Tables pair a link with the
 * wording that describe gives for its result, and many of them could be refused for more than one
 * reason, so they fix the order of the checks as well. The length limits and the percent decoder
 * that the link parser's results rest on have tests of their own.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "links/request/parse_link.h"
#include "links/request/percent_decode.h"

namespace quillmar::links {
namespace {

// What a parse gave, written out so that a table can say it.
std::string describe(const Refusable<LinkRequest>& parsed) {
  // A refusal is read before the value is touched, since there is no request to look at in that
  // case.
  if (!parsed) return "rejected " + std::string(rejection_text(parsed.rejection()));
  const auto& request = *parsed;
  if (std::holds_alternative<OpenRequest>(request)) return "open";
  if (auto* roll = std::get_if<RollRequest>(&request)) return "roll " + roll->expression;
  if (auto* favorite = std::get_if<FavoriteRequest>(&request)) return "favorite " + favorite->name;
  // No table expects this wording, so a parse that succeeded with a rejected request inside would
  // fail its comparison.
  return "rejected request";
}

// Repeats whole byte strings, which a std::string constructor can do for single characters only.
// The limits below need this for escapes like "%C3%A9".
std::string repeat(std::string_view unit, std::size_t times) {
  std::string text;
  for (std::size_t i = 0; i < times; ++i) text.append(unit);
  return text;
}

struct LinkCase {
  std::string link;
  std::string expected;
};

TEST(ParseLink, FollowsTheCheckOrder) {
  const std::vector<LinkCase> cases = {
      // Prefix: only the scheme is compared without regard to case.
      {"QUILLMAR://open", "open"},
      {"QuillMar://roll/1d20", "roll 1d20"},
      {"quillmar://open/", "open"},
      {"quillmar://OPEN", "rejected unknown_action"},
      {"quillmar://", "rejected unknown_action"},
      {"quillmar:///", "rejected unknown_action"},
      {"quillmar:/open", "rejected not_quillmar"},
      {"quillmar:", "rejected not_quillmar"},
      {"", "rejected not_quillmar"},
      {"quillmar//open", "rejected not_quillmar"},
      {"xquillmar://open", "rejected not_quillmar"},
      // Segments.
      {"quillmar://open/x", "rejected extra_segments"},
      {"quillmar://open//", "rejected extra_segments"},
      {"quillmar://roll", "rejected missing"},
      {"quillmar://roll/", "rejected missing"},
      {"quillmar://roll/%20", "rejected missing"},
      {"quillmar://roll/1d20/", "rejected extra_segments"},
      {"quillmar://roll//", "rejected extra_segments"},
      {"quillmar://favorite", "rejected missing"},
      {"quillmar://favorite/", "rejected missing"},
      {"quillmar://favorite/a/b", "rejected extra_segments"},
      {"quillmar://Roll/1d20", "rejected unknown_action"},
      {"quillmar://favourite/x", "rejected unknown_action"},
      {"quillmar://%6Fpen", "rejected unknown_action"},  // the action is never decoded
      // Rolls keep the sender's text, trimmed.
      {"quillmar://roll/1d20+5", "roll 1d20+5"},
      {"quillmar://roll/2d6%20%2B%203", "roll 2d6 + 3"},
      {"quillmar://roll/2D6%2b3", "roll 2D6+3"},
      {"quillmar://roll/%C2%A01d20", "roll 1d20"},              // no-break space trimmed
      {"quillmar://roll/%E3%80%801d20%E2%80%A8", "roll 1d20"},  // ideographic space, line separator
      {"quillmar://roll/1d7", "rejected not_an_expression"},
      {"quillmar://roll/1d20%C2%A0%2B1", "rejected not_an_expression"},  // inner non-ASCII
      // Characters after the prefix.
      {"quillmar://roll/1d20 +5", "rejected bad_character"},
      {"quillmar://roll/1d20\t", "rejected bad_character"},
      {"quillmar://roll/1d20\x7f", "rejected bad_character"},
      {"quillmar://roll/\xc3\xa9", "rejected bad_character"},
      {"quillmar://open?x", "rejected forbidden_part"},
      {"quillmar://roll/1d20#x", "rejected forbidden_part"},
      {"quillmar://me@open", "rejected forbidden_part"},
      {"quillmar://open:80", "rejected forbidden_part"},
      {"quillmar://[::1]/open", "rejected forbidden_part"},
      {"quillmar://roll/1d20\\", "rejected forbidden_part"},
      {"quillmar://roll/1d20]", "rejected forbidden_part"},
      // Percent escapes.
      {"quillmar://roll/1d20%", "rejected bad_encoding"},
      {"quillmar://roll/1d20%4", "rejected bad_encoding"},
      {"quillmar://roll/%zz1d20", "rejected bad_encoding"},
      {"quillmar://roll/%4g", "rejected bad_encoding"},
      {"quillmar://roll/%C3%28", "rejected bad_encoding"},
      {"quillmar://roll/%ED%A0%80", "rejected bad_encoding"},     // a surrogate
      {"quillmar://roll/%C0%AF", "rejected bad_encoding"},        // overlong
      {"quillmar://roll/%0A1d20", "rejected control_character"},  // tested before trimming
      {"quillmar://roll/1d20%09", "rejected control_character"},
      {"quillmar://roll/%7F", "rejected control_character"},
      {"quillmar://roll/%C2%85", "rejected control_character"},  // U+0085, also White_Space
      {"quillmar://roll/%C2%9F", "rejected control_character"},
      {"quillmar://favorite/%C2%A0", "rejected missing"},  // U+00A0 is not a control
      // Favourite names: decoded characters are tested for controls only.
      {"quillmar://favorite/Fire%20ball", "favorite Fire ball"},
      {"quillmar://favorite/A%2FB%3F", "favorite A/B?"},
      {"quillmar://favorite/%20%20Fire+ball%20", "favorite Fire+ball"},
      {"quillmar://favorite/%CE%A3%CE%BF%CF%86%CE%AF%CE%B1",
       "favorite \xce\xa3\xce\xbf\xcf\x86\xce\xaf\xce\xb1"},
  };
  for (const auto& c : cases) {
    // Names the link in a failure message, since the loop gives all cases the same source line.
    SCOPED_TRACE(c.link);
    EXPECT_EQ(describe(parse_link(c.link)), c.expected);
  }
}

TEST(ParseLink, LengthLimitsCountBytesUnitsAndScalars) {
  const std::string names = "quillmar://favorite/";
  // The fixed part is 20 bytes, which leaves 1004. That holds 334 escapes of three bytes, so this
  // text has 1022 bytes and the next line adds two x to reach 1024.
  const std::string padded = names + repeat("%20", (1024 - names.size()) / 3);
  const std::string at_limit = padded + std::string(1024 - padded.size(), 'x');
  ASSERT_EQ(at_limit.size(), 1024u);
  // The decoded spaces are trimmed and leave "xx", so the limit of 1024 applies to the link as
  // sent and not to the name.
  EXPECT_EQ(describe(parse_link(at_limit)), "favorite xx");
  EXPECT_EQ(describe(parse_link(at_limit + "x")), "rejected too_long");
  // Not a quillmar link at all, yet it is refused for its length, because that is tested before
  // the prefix.
  EXPECT_EQ(describe(parse_link(std::string(1025, ' '))), "rejected too_long");

  // 120 UTF-16 units pass the length test; 121 do not (leading zeros keep it one constant).
  const std::string prefix = "quillmar://roll/";
  // 5 characters, 114 zeros and the final 5 make 120. They are plain ASCII, so bytes and UTF-16
  // units are the same number here.
  const std::string longest = "1d20+" + std::string(114, '0') + "5";
  ASSERT_EQ(longest.size(), 120u);
  EXPECT_EQ(describe(parse_link(prefix + longest)), "roll " + longest);
  // The zero in front makes 121 units, while the link as a whole stays far below 1024 bytes.
  EXPECT_EQ(describe(parse_link(prefix + "0" + longest)), "rejected too_long");
  // 60 characters above U+FFFF are 120 units: past the length test, refused as an expression.
  EXPECT_EQ(describe(parse_link(prefix + repeat("%F0%9F%8E%B2", 60))),
            "rejected not_an_expression");
  // 61 characters are 122 units. The link has 16 + 61 * 12 = 748 bytes, so the limit on the
  // expression is what refuses it.
  EXPECT_EQ(describe(parse_link(prefix + repeat("%F0%9F%8E%B2", 61))), "rejected too_long");

  // Names count scalar values: 120 two-byte letters pass, 121 do not.
  auto at_name_limit = parse_link(names + repeat("%C3%A9", 120));
  // The accepted name is 240 bytes long, which shows that neither bytes nor escapes are counted
  // against the 120.
  EXPECT_EQ(describe(at_name_limit), "favorite " + repeat("\xc3\xa9", 120));
  EXPECT_EQ(describe(parse_link(names + repeat("%C3%A9", 121))), "rejected too_long");
  EXPECT_EQ(describe(parse_link(names + repeat("x", 121))), "rejected too_long");
  // Trimming comes before counting.
  EXPECT_EQ(describe(parse_link(names + "%20" + repeat("x", 120) + "%20")),
            "favorite " + repeat("x", 120));
}

TEST(PercentDecode, KeepsPlusAndRefusesBrokenEscapes) {
  // A plus sign stays a plus and does not become a space. Hex digits are accepted in either case.
  EXPECT_EQ(*percent_decode("a+b%2b%2B%41"), "a+b++A");
  EXPECT_EQ(*percent_decode(""), "");
  EXPECT_EQ(*percent_decode("%25"), "%");
  // Covers an escape cut off by the end of the text, a wrong first or second digit, a percent sign
  // in place of a digit, and bytes above 7f where digits belong.
  for (std::string_view broken : {"%", "%4", "%%41", "%g1", "%1g", "%\xff\xff"}) {
    SCOPED_TRACE(std::string(broken));
    auto decoded = percent_decode(broken);
    // Stops here if decoding succeeded, because the next line asks for a refusal that would not
    // exist.
    ASSERT_FALSE(decoded);
    EXPECT_EQ(decoded.rejection(), LinkRejection::BadEncoding);
  }
  // A decoded zero byte is refused as a control character, so it can't end up inside a name or an
  // expression.
  EXPECT_EQ(percent_decode("%00").rejection(), LinkRejection::ControlCharacter);
  // The escape itself is well formed, but the byte ff can't occur in UTF-8. Broken escapes and
  // broken UTF-8 share one reason.
  EXPECT_EQ(percent_decode("%FF").rejection(), LinkRejection::BadEncoding);
}

}  // namespace
}  // namespace quillmar::links
