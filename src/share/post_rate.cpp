#include "share/post_rate.h"

#include <chrono>

namespace quillmar::share {

namespace {

constexpr std::chrono::seconds rate_span{10};
constexpr std::size_t posts_per_span = 5;

}  // namespace

RateDecision check_post_rate(ShareData& data, desktop::Instant now) {
  if (data.cooldown_until && now < *data.cooldown_until) return RateDecision::CoolingDown;
  // An entry later than now (the clock read earlier elsewhere) is kept, as is everything after it.
  auto& window = data.rate_window;
  while (!window.empty() && window.front() <= now && now - window.front() >= rate_span) {
    window.pop_front();
  }
  if (window.size() >= posts_per_span) return RateDecision::WindowFull;
  window.push_back(now);
  return RateDecision::Accepted;
}

}  // namespace quillmar::share
