#include "share/share_worker.h"

#include <pthread.h>

#include <chrono>
#include <system_error>
#include <utility>

#include "share/deliver_chat_message.h"

namespace quillmar::share {

namespace {

constexpr std::chrono::seconds age_limit{10};

ShareOutcome outcome_of(const DeliveryResult& result) {
  switch (result.kind) {
    case DeliveryResult::Kind::Sent: return ShareOutcome::Posted;
    case DeliveryResult::Kind::Rejected: return ShareOutcome::Gone;
    case DeliveryResult::Kind::RateLimited: return ShareOutcome::SlowedDown;
    case DeliveryResult::Kind::Failed: return ShareOutcome::Failed;
  }
  return ShareOutcome::Failed;
}

// One job taken off the queue, with the lock released: what it comes to.
ShareOutcome deliver_job(ShareState& state, const ShareJob& job) {
  auto now = state.now();
  // A post that waited ten seconds is stale; a clock that reads earlier is not an age.
  if (now >= job.enqueued_at && now - job.enqueued_at >= age_limit) return ShareOutcome::Failed;

  auto link = read_saved_webhook(state);
  if (!link) {
    std::lock_guard lock(state.chat_mutex);
    disable_sharing_and_flush(state.data);
    return ShareOutcome::Off;
  }
  {
    // Switched off since it was queued, even if on again now: not sent.
    std::lock_guard lock(state.chat_mutex);
    if (!state.data.sharing_enabled || state.data.generation != job.generation) {
      return ShareOutcome::Off;
    }
  }
  return outcome_of(deliver_chat_message(state, *link, job.message));
}

}  // namespace

void run_share_worker(const std::shared_ptr<ShareState>& state) {
  for (;;) {
    std::unique_lock lock(state->chat_mutex);
    state->job_queued.wait(lock,
                           [&] { return state->data.shutdown || !state->data.queue.empty(); });
    if (state->data.shutdown) {
      // Dropped unanswered: their shares read the closed channel as "off".
      state->data.queue.clear();
      return;
    }
    ShareJob job = std::move(state->data.queue.front());
    state->data.queue.pop_front();
    lock.unlock();

    // A share that has gone away no longer listens; the answer is simply dropped.
    job.reply.set_value(deliver_job(*state, job));
  }
}

std::optional<std::thread> start_share_worker(std::shared_ptr<ShareState> state) {
  try {
    std::thread worker([state] {
      pthread_setname_np(pthread_self(), "quillmar-share");
      run_share_worker(state);
    });
    std::lock_guard lock(state->chat_mutex);
    state->data.delivery_thread_running = true;
    return worker;
  } catch (const std::system_error&) {
    return std::nullopt;
  }
}

void stop_share_worker(ShareState& state) {
  std::lock_guard lock(state.chat_mutex);
  state.data.shutdown = true;
  disable_sharing_and_flush(state.data);
  state.job_queued.notify_all();
}

}  // namespace quillmar::share
