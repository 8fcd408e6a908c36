// The performance report the interface sends in performance mode.
#pragma once

#include <string_view>

namespace quillmar::app {

// "failed: " and at least one more character, or a JSON array of the 1d20 and 100d6 samples;
// at most 200 characters and no control character either way.
bool is_valid_perf_report(std::string_view report);

}  // namespace quillmar::app
