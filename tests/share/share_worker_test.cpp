// The delivery thread with posts held in flight: stopping, the age limit, switching off and on
// around a job, a rejected webhook, and a missing one. Each job is answered exactly once.
#include "share/share_worker.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "fake_clock.h"
#include "share/share_roll.h"
#include "share/sharing.h"
#include "share/sharing_commands.h"
#include "share_test_doubles.h"

namespace quillmar::share {
namespace {

using namespace std::chrono_literals;
using testing::HeldTransport;
using testing::MemoryLinkStore;

// The value also serves as a tag, because it appears in the posted text: 3 gives "1d20: 3  [3]".
RolledDice d20(std::uint32_t value) { return {"", "1d20", persist::RollMode::Normal, {value}}; }

// Polls without blocking and without using up the result, so the same future can still be awaited
// afterwards.
bool answered(std::future<ShareOutcome>& reply) {
  return reply.wait_for(0s) == std::future_status::ready;
}

// A complete sharing setup over a link store in memory, a transport that holds each post at its
// gate, and a fake clock. The age limit and the rate window follow that clock, so time passes only
// when a test advances it.
struct Harness {
  quillmar::testing::FakeClock clock;
  std::shared_ptr<MemoryLinkStore> links = std::make_shared<MemoryLinkStore>();
  std::shared_ptr<HeldTransport> transport = std::make_shared<HeldTransport>();
  std::shared_ptr<ShareState> state =
      std::make_shared<ShareState>(links, transport, clock, testing::hosts, "");
  std::unique_ptr<Sharing> sharing;

  explicit Harness(bool with_thread = true) {
    // Without a thread, Sharing gets an empty optional and nothing takes jobs from the queue.
    sharing = std::make_unique<Sharing>(
        state, with_thread ? start_share_worker(state) : std::optional<std::thread>());
    EXPECT_EQ(set_sharing(*state, true).data, "true");
  }
  // Nothing stays held, so the thread can be joined.
  ~Harness() {
    transport->gate.open_all();
    links->read_gate.open_all();
    sharing.reset();
  }

  // A share that went into the queue.
  std::future<ShareOutcome> queue(std::uint32_t value) {
    // The attempt holds either a future, for a share that was queued, or an outcome given at once.
    auto attempt = enqueue_shared_roll(*state, d20(value));
    EXPECT_TRUE(std::holds_alternative<std::future<ShareOutcome>>(attempt));
    if (auto* outcome = std::get_if<ShareOutcome>(&attempt)) {
      ADD_FAILURE() << "answered at once: " << share_outcome_word(*outcome);
      // This promise is destroyed on return, which leaves its future ready with a broken-promise
      // error instead of pending for ever.
      std::promise<ShareOutcome> none;
      return none.get_future();
    }
    return std::move(std::get<std::future<ShareOutcome>>(attempt));
  }
  // The first share, taken by the thread and held in its post.
  std::future<ShareOutcome> queue_in_flight(std::uint32_t value) {
    auto reply = queue(value);
    transport->gate.wait_for_arrivals(transport->gate.arrivals() + 1);
    return reply;
  }
  std::size_t queued() {
    // The delivery thread takes jobs from the same queue, so even a look at its size needs the
    // lock.
    std::lock_guard lock(state->chat_mutex);
    return state->data.queue.size();
  }
  bool sharing_on() {
    std::lock_guard lock(state->chat_mutex);
    return state->data.sharing_enabled;
  }
};

TEST(ShareWorker, StopAnswersQueuedPostsOffWhileThePostInFlightCompletes) {
  Harness h;
  auto in_flight = h.queue_in_flight(1);
  auto second = h.queue(2);
  auto third = h.queue(3);

  // Answers the two waiting jobs without waiting for the post in flight, whose own answer comes
  // only once the gate opens.
  stop_share_worker(*h.state);
  EXPECT_EQ(await_share_reply(second), ShareOutcome::Off);
  EXPECT_EQ(await_share_reply(third), ShareOutcome::Off);
  EXPECT_FALSE(answered(in_flight));

  h.transport->gate.open();
  EXPECT_EQ(await_share_reply(in_flight), ShareOutcome::Posted);
  // Stopped for good: nothing more is queued, and the thread ends (the join returns).
  EXPECT_EQ(std::get<ShareOutcome>(enqueue_shared_roll(*h.state, d20(4))), ShareOutcome::Off);
  h.sharing.reset();
  // Counted after the join, when the thread can no longer add a post.
  EXPECT_EQ(h.transport->posts().size(), 1u);
}

TEST(ShareWorker, APostThatWaitedTenSecondsIsNeverSent) {
  struct Case {
    std::chrono::milliseconds waited;
    ShareOutcome outcome;
    std::size_t posts;
  };
  // The limit itself is already too old: 9,999 ms is still sent, 10,000 ms is not. The number of
  // posts shows whether the second job reached the transport.
  for (const auto& c :
       {Case{9'999ms, ShareOutcome::Posted, 2}, Case{10'000ms, ShareOutcome::Failed, 1},
        Case{60'000ms, ShareOutcome::Failed, 1}}) {
    SCOPED_TRACE(c.waited.count());
    Harness h;
    auto in_flight = h.queue_in_flight(1);
    auto waiting = h.queue(2);
    // Both jobs age alike, but the one in flight is past its age check and still completes.
    h.clock.advance(c.waited);
    h.transport->gate.open_all();
    EXPECT_EQ(await_share_reply(in_flight), ShareOutcome::Posted);
    EXPECT_EQ(await_share_reply(waiting), c.outcome);
    EXPECT_EQ(h.transport->posts().size(), c.posts);
  }
}

TEST(ShareWorker, AJobQueuedBeforeASwitchOffIsNotSentAfterSwitchingOnAgain) {
  Harness h;
  auto in_flight = h.queue_in_flight(1);
  auto waiting = h.queue(2);

  (void)set_sharing(*h.state, false);
  EXPECT_EQ(await_share_reply(waiting), ShareOutcome::Off);  // out of the queue at once
  // Switching on finds an empty queue. The single post counted at the end shows that the second
  // job did not come back with the switch.
  EXPECT_EQ(set_sharing(*h.state, true).data, "true");

  h.transport->gate.open_all();
  // Past the last check already when sharing went off: it completes.
  EXPECT_EQ(await_share_reply(in_flight), ShareOutcome::Posted);
  EXPECT_EQ(h.transport->posts().size(), 1u);
}

TEST(ShareWorker, AJobTakenJustBeforeTheSwitchIsAnsweredOff) {
  Harness h;
  h.links->hold_reads();
  auto taken = h.queue(1);
  h.links->read_gate.wait_for_arrivals(1);  // the thread reads the link for this job

  (void)set_sharing(*h.state, false);
  h.links->read_gate.open_all();  // the switch below reads the link too
  EXPECT_EQ(set_sharing(*h.state, true).data, "true");

  // Sharing is on again by now, yet the job belongs to the time before the switch and never
  // reaches the transport.
  EXPECT_EQ(await_share_reply(taken), ShareOutcome::Off);
  EXPECT_TRUE(h.transport->posts().empty());
  EXPECT_TRUE(h.sharing_on());
}

TEST(ShareWorker, SwitchingOnTwiceLeavesTheQueueAlone) {
  Harness h;
  auto in_flight = h.queue_in_flight(1);
  auto waiting = h.queue(2);
  // Already on, so this must not act like a fresh switch: flushing here would answer the waiting
  // job Off.
  EXPECT_EQ(set_sharing(*h.state, true).data, "true");
  // One rather than two, because the job in flight has already left the queue.
  EXPECT_EQ(h.queued(), 1u);
  EXPECT_FALSE(answered(waiting));
  h.transport->gate.open_all();
  EXPECT_EQ(await_share_reply(in_flight), ShareOutcome::Posted);
  EXPECT_EQ(await_share_reply(waiting), ShareOutcome::Posted);
}

TEST(ShareWorker, ARejectedWebhookSwitchesSharingOffAndAnswersTheQueueOff) {
  for (std::uint16_t status : {401, 403, 404}) {
    SCOPED_TRACE(status);
    Harness h;
    // Scripted before anything is queued, so the answer is in place whenever the thread comes to
    // ask for it.
    h.transport->answer_next(PostResponse{status, std::nullopt});
    auto in_flight = h.queue_in_flight(1);
    auto waiting = h.queue(2);
    h.transport->gate.open_all();
    // Only the job that met the rejection is told Gone; the one behind it is answered Off and
    // never sent.
    EXPECT_EQ(await_share_reply(in_flight), ShareOutcome::Gone);
    EXPECT_EQ(await_share_reply(waiting), ShareOutcome::Off);
    EXPECT_FALSE(h.sharing_on());
    EXPECT_EQ(h.transport->posts().size(), 1u);
  }
}

// The link is read anew for each job. The first has its link already and completes; the second
// meets the spoiled store.
TEST(ShareWorker, NoValidLinkAtDeliverySwitchesSharingOff) {
  struct Case {
    const char* label;
    // A plain function pointer is enough, since the lambdas capture nothing.
    void (*spoil)(MemoryLinkStore&);
  };
  const Case cases[] = {
      {"removed", [](MemoryLinkStore& links) { (void)links.remove_link(); }},
      {"unreadable", [](MemoryLinkStore& links) { links.set_failing(true); }},
      {"not valid", [](MemoryLinkStore& links) { (void)links.save_link("https://example.com/x"); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    Harness h;
    auto in_flight = h.queue_in_flight(1);
    auto waiting = h.queue(2);
    c.spoil(*h.links);
    h.transport->gate.open_all();
    EXPECT_EQ(await_share_reply(in_flight), ShareOutcome::Posted);
    // A store that cannot be read counts the same as a missing or invalid link: the job is
    // answered Off and sharing goes off.
    EXPECT_EQ(await_share_reply(waiting), ShareOutcome::Off);
    EXPECT_FALSE(h.sharing_on());
  }
}

TEST(ShareWorker, PostsGoOutOneAtATimeInQueueOrder) {
  Harness h;
  auto first = h.queue_in_flight(1);
  auto second = h.queue(2);
  auto third = h.queue(3);
  EXPECT_EQ(h.transport->posts().size(), 1u);  // the others wait for the first
  // Lets a single post through, so the second one is held in its turn.
  h.transport->gate.open();
  EXPECT_EQ(await_share_reply(first), ShareOutcome::Posted);
  // The transport records a post before it reaches the gate, so two arrivals mean that two posts
  // are on the list.
  h.transport->gate.wait_for_arrivals(2);
  EXPECT_EQ(h.transport->posts().size(), 2u);
  EXPECT_FALSE(answered(third));
  h.transport->gate.open_all();
  EXPECT_EQ(await_share_reply(second), ShareOutcome::Posted);
  EXPECT_EQ(await_share_reply(third), ShareOutcome::Posted);
  auto posts = h.transport->posts();
  ASSERT_EQ(posts.size(), 3u);
  EXPECT_EQ(posts[0].content, "1d20: 1  [1]");
  EXPECT_EQ(posts[1].content, "1d20: 2  [2]");
  EXPECT_EQ(posts[2].content, "1d20: 3  [3]");
  EXPECT_EQ(posts[0].url, testing::valid_link);
  EXPECT_EQ(posts[0].flags, 4u);
}

// Two limits end in the same outcome here, first the rate window and then the length of the queue.
// The second comes after the rate check, so that share uses up a place in the window without being
// sent.
TEST(ShareWorker, AFullQueueDropsTheShareButKeepsItsRateSlot) {
  Harness h;
  auto in_flight = h.queue_in_flight(1);
  std::vector<std::future<ShareOutcome>> waiting;
  // With the one in flight these make five accepted shares, all at the same instant of the fake
  // clock.
  for (std::uint32_t v = 2; v <= 5; ++v) waiting.push_back(h.queue(v));
  // Five in ten seconds: the window is full.
  EXPECT_EQ(std::get<ShareOutcome>(enqueue_shared_roll(*h.state, d20(6))), ShareOutcome::Dropped);
  // Empties the window, as all five entries are now ten seconds old. The four waiting jobs stay
  // queued and reach the age limit by the same step.
  h.clock.advance(10s);
  waiting.push_back(h.queue(7));  // the fifth waiting
  EXPECT_EQ(std::get<ShareOutcome>(enqueue_shared_roll(*h.state, d20(8))), ShareOutcome::Dropped);
  {
    std::lock_guard lock(h.state->chat_mutex);
    // The shares with 7 and 8 each took a place, though only 7 was queued.
    EXPECT_EQ(h.state->data.rate_window.size(), 2u);
    EXPECT_EQ(h.state->data.queue.size(), 5u);
  }
  h.transport->gate.open_all();
  EXPECT_EQ(await_share_reply(in_flight), ShareOutcome::Posted);
  // The four queued before the clock moved waited ten seconds; the last one did not.
  for (std::size_t i = 0; i < 4; ++i)
    EXPECT_EQ(await_share_reply(waiting[i]), ShareOutcome::Failed);
  EXPECT_EQ(await_share_reply(waiting[4]), ShareOutcome::Posted);
}

// Switching on works without a thread, as the harness checks, so the failure comes from the
// missing thread and not from sharing being off.
TEST(ShareWorker, WithoutADeliveryThreadASharedRollFailsAtOnce) {
  Harness h(/*with_thread=*/false);
  EXPECT_EQ(std::get<ShareOutcome>(enqueue_shared_roll(*h.state, d20(1))), ShareOutcome::Failed);
  std::lock_guard lock(h.state->chat_mutex);
  EXPECT_TRUE(h.state->data.queue.empty());
  EXPECT_TRUE(h.state->data.rate_window.empty());  // no slot taken
}

TEST(ShareWorker, OffComesBeforeEveryOtherAnswer) {
  Harness h(/*with_thread=*/false);
  (void)set_sharing(*h.state, false);
  // A 9 does not fit a d6 and there is no delivery thread either, so two other refusals are
  // possible, yet Off is the answer.
  RolledDice unfit{"", "1d6", persist::RollMode::Normal, {9}};
  EXPECT_EQ(std::get<ShareOutcome>(enqueue_shared_roll(*h.state, unfit)), ShareOutcome::Off);
}

// The keychain and the network are used with the chat state lock free, by the thread and by
// every command that reaches them.
TEST(ShareWorker, NoLockIsHeldWhileTheKeychainOrTheNetworkIsUsed) {
  Harness h;
  // Atomic because the probe runs on the delivery thread as well as on the test's own.
  std::atomic<int> calls = 0, held = 0;
  auto probe = [&] {
    ++calls;
    if (!h.state->chat_mutex.try_lock()) {
      ++held;
      return;
    }
    // Given back at once, or the code being probed would block on its next use of the lock.
    h.state->chat_mutex.unlock();
  };
  // Set after the harness has switched sharing on, so that link read is not counted, and before
  // the first job gives the thread something to do.
  h.links->probe = probe;
  h.transport->probe = probe;
  h.transport->gate.open_all();

  auto shared = h.queue(1);
  EXPECT_EQ(await_share_reply(shared), ShareOutcome::Posted);
  EXPECT_EQ(post_test_message(*h.state), TestOutcome::Sent);
  (void)discord_status(*h.state);
  (void)set_sharing(*h.state, true);
  (void)save_discord_webhook(*h.state, testing::valid_link);
  (void)remove_discord_webhook(*h.state);
  // The exact count gives the zero below its meaning, since a probe that was never called would
  // find no lock held either. The share alone makes two calls, the link read and the post.
  EXPECT_EQ(calls, 8);
  EXPECT_EQ(held, 0);
}

}  // namespace
}  // namespace quillmar::share
