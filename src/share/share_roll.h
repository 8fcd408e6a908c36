// share_roll: a finished roll checked, turned into chat text and queued for the delivery thread.
#pragma once

#include <functional>
#include <future>
#include <memory>
#include <variant>

#include "desktop/task_runtime.h"
#include "share/rolled_dice.h"
#include "share/share_outcome.h"
#include "share/share_state.h"

namespace quillmar::share {

// Answered at once, or queued with the channel the delivery thread answers on.
using ShareAttempt = std::variant<ShareOutcome, std::future<ShareOutcome>>;

// Everything up to the queue, under the chat state lock: sharing off first, then the roll's
// content, then the rate limit and the queue's room. Without a delivery thread a roll that
// would be queued fails at once, since nothing would post it.
ShareAttempt enqueue_shared_roll(ShareState& state, const RolledDice& roll);

// The delivery thread's answer; a channel closed unanswered (stopped) is "off".
ShareOutcome await_share_reply(std::future<ShareOutcome>& reply);

// The whole command: queues on the calling task and waits on the pool for blocking work, so a
// waiting share holds no task thread. `answer` is called exactly once, possibly from that pool.
void share_roll(desktop::TaskRuntime& tasks, std::shared_ptr<ShareState> state,
                const RolledDice& roll, std::function<void(ShareOutcome)> answer);

}  // namespace quillmar::share
