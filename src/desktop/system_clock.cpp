/*
 * Reads both clocks with clock_gettime; the monotonic reading keeps its nanoseconds, while the
 * wall time drops the fraction of a second.
 */
#include "desktop/system_clock.h"

#include <ctime>

namespace quillmar::desktop {

Instant SystemClock::monotonic_now() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return std::chrono::seconds(ts.tv_sec) + std::chrono::nanoseconds(ts.tv_nsec);
}

std::int64_t SystemClock::wall_unix_seconds() {
  timespec ts{};
  clock_gettime(CLOCK_REALTIME, &ts);
  return ts.tv_sec;
}

}  // namespace quillmar::desktop
