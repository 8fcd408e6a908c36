// The rate limit that shared rolls and test posts share: five accepted posts in any ten
// seconds, none while the chat service's back-off runs.
#pragma once

#include <cstdint>

#include "desktop/clock.h"
#include "share/share_state.h"

namespace quillmar::share {

enum class RateDecision : std::uint8_t { Accepted = 0, WindowFull = 1, CoolingDown = 2 };

// An accepted post is counted at `now`; a refused one is not. The caller holds the chat state lock.
RateDecision check_post_rate(ShareData& data, desktop::Instant now);

}  // namespace quillmar::share
