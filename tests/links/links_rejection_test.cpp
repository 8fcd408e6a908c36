// Every refusal reason, each reached by one input through the whole road a request takes
// (parsing, then the decision that records it). Where several reasons apply to an input,
// the row shows the one that must win.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "links/request/decide_link_action.h"
#include "links/request/link_from_arguments.h"
#include "links/request/parse_link.h"

namespace quillmar::links {
namespace {

struct RejectionCase {
  LinkRejection reason;
  std::string_view text;
  std::vector<std::string> link_or_words;  // one link, or command-line words when `words`
  bool words = false;
};

std::string long_link() {
  // Over 1,024 bytes, with a wrong scheme and a space: the length is tested first.
  return "http://roll/ " + std::string(1020, 'x');
}

TEST(LinkRejections, EachReasonHasItsCodeTextAndFirstCause) {
  const std::vector<RejectionCase> cases = {
      {LinkRejection::TooLong, "too_long", {long_link()}},
      {LinkRejection::NotQuillmar, "not_quillmar", {"quillmar:/open now"}},
      {LinkRejection::UnknownAction, "unknown_action", {"quillmar://OPEN/x/y"}},
      {LinkRejection::BadCharacter, "bad_character", {"quillmar://roll/1d20 #x"}},
      {LinkRejection::ForbiddenPart, "forbidden_part", {"quillmar://rol?/1d20/%zz"}},
      {LinkRejection::ExtraSegments, "extra_segments", {"quillmar://roll/%zz/"}},
      {LinkRejection::Missing, "missing", {"quillmar://roll/%20"}},
      {LinkRejection::BadEncoding, "bad_encoding", {"quillmar://roll/%C3%28%0A"}},
      {LinkRejection::ControlCharacter, "control_character", {"quillmar://roll/%0A1d20"}},
      {LinkRejection::NotAnExpression, "not_an_expression", {"quillmar://roll/1d7"}},
      {LinkRejection::UnknownFavorite, "unknown_favorite", {"quillmar://favorite/Nobody"}},
      {LinkRejection::UnknownArguments, "unknown_arguments", {"ROLL", "1d20"}, true},
  };
  ASSERT_EQ(cases.size(), 12u);
  for (std::size_t code = 0; code < cases.size(); ++code) {
    const auto& c = cases[code];
    SCOPED_TRACE(std::string(c.text));
    EXPECT_EQ(static_cast<std::size_t>(c.reason), code);
    EXPECT_EQ(rejection_text(c.reason), c.text);

    LinkRequest request;
    std::uint64_t length;
    if (c.words) {
      auto parsed = link_from_arguments(c.link_or_words);
      ASSERT_TRUE(parsed);
      request = *parsed;
      length = arguments_byte_length(c.link_or_words);
    } else {
      request = request_or_rejected(parse_link(c.link_or_words.front()));
      length = c.link_or_words.front().size();
    }
    LinksData links;
    links.ready = true;
    links.favorites = {{"f1", "Fireball"}};
    auto action = decide_link_action(links, request, length, std::chrono::hours(1));
    ASSERT_TRUE(std::holds_alternative<DeliverPendingRoll>(action));
    EXPECT_TRUE(std::holds_alternative<shell::pending::PendingNotUnderstood>(
        std::get<DeliverPendingRoll>(action).roll));
    ASSERT_TRUE(links.last_rejection);
    EXPECT_EQ(links.last_rejection->reason, c.reason);
    EXPECT_EQ(links.last_rejection->length, length);
  }
}

}  // namespace
}  // namespace quillmar::links
