// Monotonic uptime instants (stop while the computer sleeps) and wall-clock seconds.
#pragma once

#include <chrono>
#include <cstdint>

namespace quillmar::desktop {

// An instant on the monotonic uptime clock, as a duration since boot.
using Instant = std::chrono::nanoseconds;

// Whole milliseconds from `earlier` to `later`: seconds * 1000 + nanoseconds / 1,000,000.
// Negative when the clock reads earlier than the stored instant; callers decide what that means.
inline std::int64_t whole_ms_between(Instant earlier, Instant later) {
  auto d = later - earlier;
  auto secs = std::chrono::duration_cast<std::chrono::seconds>(d);
  auto nanos = (d - secs).count();
  return secs.count() * 1000 + nanos / 1'000'000;
}

class Clock {
 public:
  virtual ~Clock() = default;
  virtual Instant monotonic_now() = 0;
  virtual std::int64_t wall_unix_seconds() = 0;
};

}  // namespace quillmar::desktop
