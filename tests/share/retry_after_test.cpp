// The retry-after header's reading and the back-off it gives.
#include "share/retry_after.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <optional>
#include <string>

namespace quillmar::share {
namespace {

using namespace std::chrono_literals;

TEST(RetryAfter, BackOffByHeaderValue) {
  struct Case {
    std::optional<std::string> header;  // none: no header at all
    std::chrono::nanoseconds backoff;
  };
  // 599.9999999999 becomes 600 because the wait is rounded to the nearest nanosecond. The row with
  // \x0B is split into two literals, since the escape would otherwise take in the digits after it.
  const Case cases[] = {
      {std::nullopt, 5s},
      {"0.2", 1s},
      {"30", 30s},
      {"1e6", 600s},
      {"-3", 5s},
      {"inf", 5s},
      {"nan", 5s},
      {"Wed, 21 Oct 2026 07:28:00 GMT", 5s},
      {"-0", 1s},
      {" 12 ", 12s},
      {"\t12\t", 12s},
      {"1.5", 1500ms},
      {"2.000000001", 2'000'000'001ns},
      {"+7", 7s},
      {"7.", 7s},
      {".5e1", 5s},
      {"599.9999999999", 600s},
      {"600.5", 600s},
      {"1e400", 5s},  // overflows to infinity
      {"-inf", 5s},
      {"Infinity", 5s},
      {"NaN", 5s},
      {"1e-400", 1s},  // underflows to zero
      {"", 5s},
      {" ", 5s},
      {".", 5s},
      {"1e", 5s},
      {"1e+", 5s},
      {"e5", 5s},
      {"0x10", 5s},
      {"1_000", 5s},
      {"1 2", 5s},
      {"+-1", 5s},
      {"nan(1)", 5s},
      {"infinit", 5s},
      {"12\n", 5s},  // a line feed is no visible character
      {"12\x7F", 5s},
      {"12\xC2\xA0", 5s},  // nor a no-break space
      {"\x0B"
       "12",
       5s},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.header.value_or("<no header>"));
    auto seconds = c.header ? read_retry_after(*c.header) : std::nullopt;
    EXPECT_EQ(backoff_for(seconds), c.backoff);
  }
}

// Reading does not judge the number: negative, infinite and NaN values are returned, and
// backoff_for decides what they mean.
TEST(RetryAfter, ReadsTheNumberItselfWhateverComesOfIt) {
  EXPECT_EQ(read_retry_after(" -3 "), -3.0);
  // The sign bit is tested because -0.0 and 0.0 compare equal.
  EXPECT_TRUE(std::signbit(*read_retry_after("-0")));
  EXPECT_TRUE(std::isinf(*read_retry_after("+INF")));
  EXPECT_TRUE(std::isnan(*read_retry_after("-nan")));
  EXPECT_EQ(read_retry_after("2.5E-1"), 0.25);
  EXPECT_EQ(read_retry_after("soon"), std::nullopt);
}

}  // namespace
}  // namespace quillmar::share
