// The shared rate limit: five accepted posts in any ten seconds, nothing during a back-off.
#include "share/post_rate.h"

#include <gtest/gtest.h>

#include <chrono>

namespace quillmar::share {
namespace {

using namespace std::chrono_literals;
using std::chrono::milliseconds;

constexpr desktop::Instant start = std::chrono::hours(1);

// The check also records: an accepted post adds its time to rate_window, so the order of these
// calls matters.
TEST(PostRate, FivePostsInAnyTenSeconds) {
  ShareData data;
  // Posts at 0, 1, 2, 3 and 4 seconds fill the window.
  for (int s = 0; s < 5; ++s)
    EXPECT_EQ(check_post_rate(data, start + s * 1s), RateDecision::Accepted);
  EXPECT_EQ(check_post_rate(data, start + 9'900ms), RateDecision::WindowFull);
  EXPECT_EQ(data.rate_window.size(), 5u);  // a refused post is not counted
  // At ten seconds the first post is forgotten.
  EXPECT_EQ(check_post_rate(data, start + 10s), RateDecision::Accepted);
  // The window now holds 1, 2, 3, 4 and 10 seconds, so the next place comes free at 11.
  EXPECT_EQ(check_post_rate(data, start + 10s), RateDecision::WindowFull);
  EXPECT_EQ(check_post_rate(data, start + 11s), RateDecision::Accepted);
}

// Times ahead of now still count towards the five, so a clock reading earlier than the entries
// does not free any places.
TEST(PostRate, AnEntryLaterThanNowIsKept) {
  ShareData data;
  data.rate_window = {start + 20s, start + 21s, start + 22s, start + 23s, start + 24s};
  EXPECT_EQ(check_post_rate(data, start), RateDecision::WindowFull);
  EXPECT_EQ(data.rate_window.size(), 5u);
}

// The back-off ends exactly on its instant: 1.999 seconds is refused, 2 is accepted. A refusal
// takes no place in the window.
TEST(PostRate, NothingIsAcceptedWhileTheBackOffRuns) {
  ShareData data;
  data.cooldown_until = start + 2s;
  EXPECT_EQ(check_post_rate(data, start), RateDecision::CoolingDown);
  EXPECT_EQ(check_post_rate(data, start + 1'999ms), RateDecision::CoolingDown);
  EXPECT_TRUE(data.rate_window.empty());
  EXPECT_EQ(check_post_rate(data, start + 2s), RateDecision::Accepted);
}

// If these were cleared, switching off and on again would be a way round the limit and the
// back-off.
TEST(PostRate, SwitchingOffKeepsTheWindowAndTheBackOff) {
  ShareData data;
  data.sharing_enabled = true;
  data.cooldown_until = start + 600s;
  data.rate_window = {start};
  disable_sharing_and_flush(data);
  EXPECT_FALSE(data.sharing_enabled);
  EXPECT_EQ(data.generation, 1u);
  EXPECT_EQ(data.cooldown_until, start + 600s);
  EXPECT_EQ(data.rate_window.size(), 1u);
}

TEST(PostRate, TheGenerationWraps) {
  ShareData data;
  // The largest value; unsigned arithmetic is defined to step from it to zero.
  data.generation = ~std::uint64_t{0};
  disable_sharing_and_flush(data);
  EXPECT_EQ(data.generation, 0u);
}

}  // namespace
}  // namespace quillmar::share
