// The real clock: CLOCK_MONOTONIC (which stops during suspend) and the system's wall clock.
#pragma once

#include "desktop/clock.h"

namespace quillmar::desktop {

class SystemClock final : public Clock {
 public:
  Instant monotonic_now() override;
  std::int64_t wall_unix_seconds() override;
};

}  // namespace quillmar::desktop
