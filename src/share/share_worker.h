// The delivery thread "quillmar-share": posts the queued rolls one at a time, oldest first.
#pragma once

#include <memory>
#include <optional>
#include <thread>

#include "share/share_state.h"

namespace quillmar::share {

// The thread's body; returns once `shutdown` is set. Every job it takes is answered once.
void run_share_worker(const std::shared_ptr<ShareState>& state);

// Starts the thread on a second reference to the state; none when the system refuses a thread.
std::optional<std::thread> start_share_worker(std::shared_ptr<ShareState> state);

// Sets `shutdown`, switches sharing off, answers every queued post "off" and wakes the thread;
// does not wait for it. A post on its way completes and is answered first.
void stop_share_worker(ShareState& state);

}  // namespace quillmar::share
