// The chat service's "retry-after" header, and the back-off it leads to.
#pragma once

#include <chrono>
#include <optional>
#include <string_view>

namespace quillmar::share {

// Seconds as the header gives them: visible ASCII and tabs only, trimmed, then a decimal number
// (optional sign, digits, fraction, exponent) or the words for infinity and not-a-number. None
// for anything else.
std::optional<double> read_retry_after(std::string_view value);

// 5 s without a usable value; else the value clamped to 1 s .. 600 s, to the nanosecond. A
// negative, infinite or not-a-number value counts as none (-0 counts as 0).
std::chrono::nanoseconds backoff_for(std::optional<double> retry_after);

}  // namespace quillmar::share
