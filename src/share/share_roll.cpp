/*
 * Takes a roll to the delivery queue and routes the answer back. enqueue_shared_roll either
 * settles the outcome at once or queues a job and returns the future tied to its promise, on which
 * share_roll then waits in a blocking task. The checks and the push happen under one hold of the
 * lock, so sharing cannot go off between them.
 */
#include "share/share_roll.h"

#include <mutex>
#include <utility>

#include "share/chat/chat_message.h"
#include "share/post_rate.h"

namespace quillmar::share {

ShareAttempt enqueue_shared_roll(ShareState& state, const RolledDice& roll) {
  auto now = state.now();
  std::lock_guard lock(state.chat_mutex);
  auto& data = state.data;
  if (!data.sharing_enabled || data.shutdown) return ShareOutcome::Off;
  if (!data.delivery_thread_running) return ShareOutcome::Failed;

  auto content = build_chat_message(roll, data.display_name);
  if (!content) return ShareOutcome::Failed;

  // Accepted has already counted this post, so this comes after the content check: a roll that
  // cannot be written uses no slot.
  switch (check_post_rate(data, now)) {
    case RateDecision::CoolingDown: return ShareOutcome::SlowedDown;
    case RateDecision::WindowFull: return ShareOutcome::Dropped;
    case RateDecision::Accepted: break;
  }
  // The slot just taken stays taken.
  if (data.queue.size() >= longest_share_queue) return ShareOutcome::Dropped;

  ShareJob job;
  job.message = ChatMessage{std::move(*content), suppress_embeds_flag};
  job.enqueued_at = now;
  job.generation = data.generation;
  // Taken before the move below, which carries the promise away with the job.
  auto reply = job.reply.get_future();
  data.queue.push_back(std::move(job));
  state.job_queued.notify_one();
  return reply;
}

ShareOutcome await_share_reply(std::future<ShareOutcome>& reply) {
  try {
    return reply.get();
  } catch (const std::future_error&) {
    return ShareOutcome::Off;
  }
}

void share_roll(desktop::TaskRuntime& tasks, std::shared_ptr<ShareState> state,
                const RolledDice& roll, std::function<void(ShareOutcome)> answer) {
  auto attempt = enqueue_shared_roll(*state, roll);
  if (auto* outcome = std::get_if<ShareOutcome>(&attempt)) {
    answer(*outcome);
    return;
  }
  // A future cannot be copied, so the shared_ptr keeps the lambda that captures it copyable.
  auto reply = std::make_shared<std::future<ShareOutcome>>(
      std::move(std::get<std::future<ShareOutcome>>(attempt)));
  tasks.spawn_blocking([reply, answer = std::move(answer)] { answer(await_share_reply(*reply)); });
}

}  // namespace quillmar::share
