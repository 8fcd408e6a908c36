// What a shared roll comes to: the reply word of share_roll, and what the delivery thread
// answers a queued post.
#pragma once

#include <cstdint>
#include <string_view>

namespace quillmar::share {

enum class ShareOutcome : std::uint8_t {
  Posted = 0,
  Off = 1,         // sharing off, switched off before the post went out, no valid link, stopping
  Dropped = 2,     // five posts in ten seconds, or five waiting
  SlowedDown = 3,  // the chat service asked to wait
  Failed = 4,      // the roll does not fit, a text limit, waited 10 s, or the post failed
  Gone = 5,        // the chat service no longer takes the webhook
};

constexpr std::string_view share_outcome_word(ShareOutcome outcome) {
  switch (outcome) {
    case ShareOutcome::Posted: return "posted";
    case ShareOutcome::Off: return "off";
    case ShareOutcome::Dropped: return "dropped";
    case ShareOutcome::SlowedDown: return "slowed_down";
    case ShareOutcome::Failed: return "failed";
    case ShareOutcome::Gone: return "gone";
  }
  return "failed";
}

}  // namespace quillmar::share
