/*
 * Keeps two independent times behind one mutex: advance moves the monotonic time alone and
 * set_wall the wall time alone, so moving both takes two calls.
 */
#include "fake_clock.h"

namespace quillmar::testing {

desktop::Instant FakeClock::monotonic_now() {
  std::lock_guard lock(clock_mutex_);
  return now_;
}
std::int64_t FakeClock::wall_unix_seconds() {
  std::lock_guard lock(clock_mutex_);
  return wall_;
}
void FakeClock::advance(std::chrono::milliseconds by) {
  std::lock_guard lock(clock_mutex_);
  now_ += by;
}
void FakeClock::set_wall(std::int64_t unix_seconds) {
  std::lock_guard lock(clock_mutex_);
  wall_ = unix_seconds;
}

}  // namespace quillmar::testing
