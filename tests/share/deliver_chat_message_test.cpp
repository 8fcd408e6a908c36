// One post's answer classified, and what it leaves in the state.
#include "share/deliver_chat_message.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>

#include "fake_clock.h"
#include "share_test_doubles.h"

namespace quillmar::share {
namespace {

using namespace std::chrono_literals;
using Kind = DeliveryResult::Kind;

// Posts run on the test's own thread: the transport does not hold them, and no delivery thread is
// started.
struct Fixture {
  quillmar::testing::FakeClock clock;
  std::shared_ptr<testing::HeldTransport> transport =
      std::make_shared<testing::HeldTransport>(/*hold=*/false);
  // Declared after the clock and the transport because members are initialised in declaration
  // order and this one is built from both.
  ShareState state{std::make_shared<testing::MemoryLinkStore>(), transport, clock, testing::hosts,
                   ""};
  DeliveryResult deliver(Result<PostResponse> answer) {
    // Scripted before the call, since the transport takes its answer during the post and falls
    // back to 204 when the script is empty.
    transport->answer_next(std::move(answer));
    return deliver_chat_message(state, testing::valid_link, {"x", 4});
  }
};

TEST(DeliverChatMessage, ClassifiesTheAnswer) {
  struct Case {
    std::uint16_t status;
    Kind kind;
  };
  // The rows sit on both sides of the boundaries: 299 is still sent and 302 is not, 404 rejects
  // and 405 only fails.
  const Case cases[] = {{200, Kind::Sent},     {204, Kind::Sent},     {299, Kind::Sent},
                        {100, Kind::Failed},   {302, Kind::Failed},   {400, Kind::Failed},
                        {401, Kind::Rejected}, {403, Kind::Rejected}, {404, Kind::Rejected},
                        {405, Kind::Failed},   {500, Kind::Failed},   {503, Kind::Failed}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.status);
    Fixture f;
    f.state.data.sharing_enabled = true;
    // The 3.0 is a retry time that these statuses must ignore, which the empty cooldown below
    // confirms.
    EXPECT_EQ(f.deliver(PostResponse{c.status, 3.0}).kind, c.kind);
    // Only a rejection switches sharing off; nothing but a 429 starts a back-off.
    EXPECT_EQ(f.state.data.sharing_enabled, c.kind != Kind::Rejected);
    EXPECT_EQ(f.state.data.cooldown_until, std::nullopt);
  }
  Fixture f;
  f.state.data.sharing_enabled = true;
  // A transport error carries no status. It counts as an ordinary failure, so sharing stays on.
  EXPECT_EQ(f.deliver(error("timed out")).kind, Kind::Failed);
  EXPECT_TRUE(f.state.data.sharing_enabled);
}

TEST(DeliverChatMessage, ARejectionAnswersTheQueueOff) {
  Fixture f;
  f.state.data.sharing_enabled = true;
  ShareJob job;
  // Taken before the move, because the promise goes into the queue with the job.
  auto reply = job.reply.get_future();
  f.state.data.queue.push_back(std::move(job));
  EXPECT_EQ(f.deliver(PostResponse{404, std::nullopt}).kind, Kind::Rejected);
  EXPECT_TRUE(f.state.data.queue.empty());
  EXPECT_EQ(reply.get(), ShareOutcome::Off);
  EXPECT_EQ(f.state.data.generation, 1u);
}

TEST(DeliverChatMessage, A429SetsTheBackOffFromTheAnswerReplacingAnyEarlierOne) {
  Fixture f;
  auto now = f.clock.monotonic_now();
  EXPECT_EQ(f.deliver(PostResponse{429, 600.0}), (DeliveryResult{Kind::RateLimited, 600s}));
  EXPECT_EQ(f.state.data.cooldown_until, now + 600s);
  // A later, shorter answer replaces it.
  f.clock.advance(1s);
  // Without a retry time the back-off is five seconds. It ends six seconds after the first answer,
  // well before the earlier 600, so the later of the two ends is not what counts.
  EXPECT_EQ(f.deliver(PostResponse{429, std::nullopt}), (DeliveryResult{Kind::RateLimited, 5s}));
  EXPECT_EQ(f.state.data.cooldown_until, now + 1s + 5s);
}

}  // namespace
}  // namespace quillmar::share
