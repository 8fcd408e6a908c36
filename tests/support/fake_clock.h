// The seam's clock, moved by the test or the driver; nothing here passes by itself.
#pragma once

#include <chrono>
#include <cstdint>
#include <mutex>

#include "desktop/clock.h"

namespace quillmar::testing {

class FakeClock final : public desktop::Clock {
 public:
  desktop::Instant monotonic_now() override;
  std::int64_t wall_unix_seconds() override;
  void advance(std::chrono::milliseconds by);
  void set_wall(std::int64_t unix_seconds);

 private:
  std::mutex clock_mutex_;  // guards now_ and wall_
  // Starts well after boot so that "earlier than a stored instant" can be tested.
  desktop::Instant now_ = std::chrono::hours(1);
  std::int64_t wall_ = 1'800'000'000;
};

}  // namespace quillmar::testing
