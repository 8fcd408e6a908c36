// The decision alone: throttle boundaries, the two paths, favourite names, refusals.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "links/request/decide_link_action.h"

namespace quillmar::links {
namespace {

using std::chrono::milliseconds;
using std::chrono::nanoseconds;

// An hour above zero, so that steps placed before it, such as -5000 ms, still give a positive
// instant.
const desktop::Instant t0 = std::chrono::hours(1);

// Puts the action into words. A delivered roll is looked into further, and whatever is neither an
// expression nor a favourite reads as "not_understood".
std::string describe(const LinkAction& action) {
  if (std::holds_alternative<OpenPopover>(action)) return "open";
  if (std::holds_alternative<IgnoreLink>(action)) return "ignore";
  if (std::holds_alternative<HoldLink>(action)) return "held";
  const auto& roll = std::get<DeliverPendingRoll>(action).roll;
  if (auto* e = std::get_if<shell::pending::PendingExpression>(&roll))
    return "roll " + e->expression;
  if (auto* f = std::get_if<shell::pending::PendingFavorite>(&roll)) {
    return "favorite " + f->id + " " + f->source;
  }
  return "not_understood";
}

// These two wrap their text in the LinkRequest variant, so the tables can be written without
// naming the request types.
LinkRequest roll(std::string expression) { return RollRequest{std::move(expression)}; }
LinkRequest favorite(std::string name) { return FavoriteRequest{std::move(name)}; }

// The offset counts from t0 and not from the step before, and it may be negative.
struct Step {
  LinkRequest request;
  nanoseconds at;  // after t0
  std::string expected;
};

// The steps of a case run in order on the same LinksData, so the instants stored by one step
// decide the next.
struct ThrottleCase {
  std::string name;
  bool allow_links;
  std::vector<Step> steps;
};

// Two limits are at work: 300 ms between links that ask for something and 1000 ms between opens.
// With links off, a roll is turned into an open and so meets the longer limit, which is why 999 ms
// is still ignored there.
TEST(DecideLinkAction, ThrottlesOnTheLinkAndOpenInstants) {
  // clang-format off
  const std::vector<ThrottleCase> cases = {
      {"link throttle 299 ms", true, {{roll("1d20"), {}, "roll 1d20"}, {roll("1d6"), milliseconds(299), "ignore"}}},
      {"link throttle 300 ms", true, {{roll("1d20"), {}, "roll 1d20"}, {roll("1d6"), milliseconds(300), "roll 1d6"}}},
      {"299.999999 ms is 299 whole ms", true,
       {{roll("1d20"), {}, "roll 1d20"}, {roll("1d6"), milliseconds(300) - nanoseconds(1), "ignore"}}},
      {"ignored links do not move the instant", true,
       {{roll("1d20"), {}, "roll 1d20"}, {roll("1d4"), milliseconds(200), "ignore"},
        {roll("1d6"), milliseconds(300), "roll 1d6"}}},
      {"open throttle 999 ms", true, {{OpenRequest{}, {}, "open"}, {OpenRequest{}, milliseconds(999), "ignore"}}},
      {"open throttle 1000 ms", true, {{OpenRequest{}, {}, "open"}, {OpenRequest{}, milliseconds(1000), "open"}}},
      {"a roll link sets the open instant", true,
       {{roll("1d20"), {}, "roll 1d20"}, {OpenRequest{}, milliseconds(500), "ignore"},
        {OpenRequest{}, milliseconds(1000), "open"}}},
      {"an open leaves the link instant alone", true,
       {{OpenRequest{}, {}, "open"}, {roll("1d20"), milliseconds(100), "roll 1d20"}}},
      {"refused links are throttled too", true,
       {{rejected(LinkRejection::BadCharacter), {}, "not_understood"}, {roll("1d20"), milliseconds(299), "ignore"}}},
      {"links off: a roll only opens", false,
       {{roll("1d20"), {}, "open"}, {roll("1d20"), milliseconds(999), "ignore"},
        {favorite("Fireball"), milliseconds(1000), "open"}}},
      {"links off: refusals only open", false,
       {{rejected(LinkRejection::BadCharacter), {}, "open"}, {OpenRequest{}, milliseconds(400), "ignore"}}},
      {"a clock behind the stored instant is too soon", true,
       {{roll("1d20"), {}, "roll 1d20"}, {roll("1d6"), -milliseconds(5000), "ignore"},
        {OpenRequest{}, -milliseconds(1), "ignore"}, {roll("1d6"), milliseconds(300), "roll 1d6"}}},
  };
  // clang-format on
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Made anew for each case, so no instant from an earlier case can throttle the first step.
    LinksData links;
    links.ready = true;
    links.allow_links = c.allow_links;
    links.favorites = {{"f1", "Fireball"}};
    for (const auto& step : c.steps) {
      // The 9 is the request's length in bytes. It matters for refusals that get recorded, which
      // this test does not look at.
      EXPECT_EQ(describe(decide_link_action(links, step.request, 9, t0 + step.at)), step.expected);
    }
  }
}

// A roll stores both instants, an open just its own. The roll at 1100 ms is accepted although an
// open came 100 ms earlier, since rolls are measured against the last link, at t0. The one at 1200
// ms comes 100 ms after that roll, so it is ignored and both instants stay at 1100 ms.
TEST(DecideLinkAction, RecordsInstantsOnlyWhenAThrottleIsPassed) {
  LinksData links;
  (void)decide_link_action(links, roll("1d20"), 4, t0);
  EXPECT_EQ(links.last_link_at, t0);
  EXPECT_EQ(links.last_open_at, t0);
  (void)decide_link_action(links, OpenRequest{}, 4, t0 + milliseconds(1000));
  EXPECT_EQ(links.last_link_at, t0);
  EXPECT_EQ(links.last_open_at, t0 + milliseconds(1000));
  (void)decide_link_action(links, roll("1d20"), 4, t0 + milliseconds(1100));
  (void)decide_link_action(links, roll("1d20"), 4, t0 + milliseconds(1200));
  EXPECT_EQ(links.last_link_at, t0 + milliseconds(1100));
  EXPECT_EQ(links.last_open_at, t0 + milliseconds(1100));
}

TEST(DecideLinkAction, MatchesFavouriteNamesByFullLowerCase) {
  LinksData links;
  // Entries are pairs of id and name. The first two are equal once lower-cased, so the list order
  // decides between them. The third is in capitals but ends in a small final sigma. The last
  // literal is split because "e" is a hex digit and would join the escape before it.
  links.favorites = {{"a", "Fireball"},
                     {"b", "fireBALL"},
                     {"c", "\xce\x9f\xce\x94\xce\x9f\xcf\x82"},
                     {"d",
                      "Stra\xc3\x9f"
                      "e"}};
  // Each call moves on by 300 ms (0, 300, 600, 900), just enough for each request to pass the link
  // throttle.
  auto at = [n = 0]() mutable { return t0 + milliseconds(300 * n++); };
  EXPECT_EQ(describe(decide_link_action(links, favorite("FIREBALL"), 8, at())), "favorite a link");
  // ΟΔΟΣ matches οδος: the final capital sigma lower-cases to a final sigma.
  EXPECT_EQ(
      describe(decide_link_action(links, favorite("\xce\x9f\xce\x94\xce\x9f\xce\xa3"), 8, at())),
      "favorite c link");
  // Lower-casing is not case folding: STRASSE is not Straße.
  EXPECT_EQ(describe(decide_link_action(links, favorite("STRASSE"), 37, at())), "not_understood");
  ASSERT_TRUE(links.last_rejection);
  EXPECT_EQ(links.last_rejection->reason, LinkRejection::UnknownFavorite);
  // STRASSE has seven letters. The 37 is the length passed in by the caller, which is stored as
  // given and not computed from the name.
  EXPECT_EQ(links.last_rejection->length, 37u);
  // Lower-casing leaves the sharp s as it is, so the small spelling matches the stored "Straße".
  EXPECT_EQ(describe(decide_link_action(links,
                                        favorite("stra\xc3\x9f"
                                                 "e"),
                                        8, at())),
            "favorite d link");
}

// The record is overwritten when a later refusal passes the throttle with links switched on. Each
// step below breaks one of these conditions or is no refusal at all, so the first record lasts to
// the end.
TEST(DecideLinkAction, KeepsTheLastRefusalUntilAnotherPassesTheThrottle) {
  LinksData links;
  (void)decide_link_action(links, rejected(LinkRejection::BadCharacter), 21, t0);
  ASSERT_TRUE(links.last_rejection);
  EXPECT_EQ(links.last_rejection->reason, LinkRejection::BadCharacter);
  // Within 300 ms: ignored, the record stays.
  (void)decide_link_action(links, rejected(LinkRejection::Missing), 15, t0 + milliseconds(100));
  EXPECT_EQ(links.last_rejection->reason, LinkRejection::BadCharacter);
  EXPECT_EQ(links.last_rejection->length, 21u);
  // An accepted link does not clear it.
  (void)decide_link_action(links, roll("1d20"), 4, t0 + milliseconds(300));
  EXPECT_EQ(links.last_rejection->reason, LinkRejection::BadCharacter);
  // Links off: nothing is recorded.
  links.allow_links = false;
  (void)decide_link_action(links, rejected(LinkRejection::Missing), 15, t0 + milliseconds(5000));
  // At 5000 ms the throttles have long run out, so it is the switch alone that keeps the new
  // refusal from being stored.
  EXPECT_EQ(links.last_rejection->reason, LinkRejection::BadCharacter);
}

}  // namespace
}  // namespace quillmar::links
