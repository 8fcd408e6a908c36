// The chat commands the settings page configures sharing with: status, the webhook link, the
// sharing switch, the display name and the test post. The link is never returned or shown.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "desktop/app.h"
#include "desktop/command.h"
#include "desktop/task_runtime.h"
#include "share/share_state.h"

namespace quillmar::share {

inline constexpr std::string_view invalid_text = "invalid";
inline constexpr std::string_view store_failed_text = "store_failed";
inline constexpr std::string_view test_message_text =
    "Quillmar is connected. Rolls appear here while Share is on.";

enum class TestOutcome : std::uint8_t {
  Sent = 0,
  NoWebhook = 1,
  TooSoon = 2,
  Failed = 3,
  Gone = 4
};

constexpr std::string_view test_outcome_word(TestOutcome outcome) {
  switch (outcome) {
    case TestOutcome::Sent: return "sent";
    case TestOutcome::NoWebhook: return "no_webhook";
    case TestOutcome::TooSoon: return "too_soon";
    case TestOutcome::Failed: return "failed";
    case TestOutcome::Gone: return "gone";
  }
  return "failed";
}

// {"saved","sharing","name"}. Sharing cannot stay on without a valid saved link.
desktop::Reply discord_status(ShareState& state);

// A valid link replaces the saved one; sharing goes off first either way it ends. "invalid" or
// "store_failed".
desktop::Reply save_discord_webhook(ShareState& state, const std::string& link);

// Sharing off, then the link removed. "store_failed".
desktop::Reply remove_discord_webhook(ShareState& state);

// On only with a valid saved link (the queue is left alone); off answers every queued post.
// Replies whether sharing is on now.
desktop::Reply set_sharing(ShareState& state, bool on);

// The cleaned name into the settings file first, then into memory; replies the stored name.
// "invalid" for more than 32 characters, "store_failed" when the settings cannot be written.
desktop::Reply save_discord_name(desktop::App& app, ShareState& state, const std::string& name);

// The test text straight to the saved link, past the queue but through the rate limit; works
// with sharing off.
TestOutcome post_test_message(ShareState& state);

// The command: the post runs on the pool for blocking work; `answer` is called exactly once.
void send_discord_test(desktop::TaskRuntime& tasks, std::shared_ptr<ShareState> state,
                       std::function<void(TestOutcome)> answer);

}  // namespace quillmar::share
