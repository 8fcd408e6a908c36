// The retry-after reading on any bytes: a value read is what the C library reads from the
// trimmed text, whole; the back-off is always 5 s or within 1 s .. 600 s.
#include <locale.h>

#include <chrono>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "share/retry_after.h"

namespace {

void require(bool condition) {
  if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace std::chrono_literals;
  std::string_view text(reinterpret_cast<const char*>(data), size);
  auto seconds = quillmar::share::read_retry_after(text);
  auto backoff = quillmar::share::backoff_for(seconds);
  require(backoff == 5s || (backoff >= 1s && backoff <= 600s));
  if (!seconds) {
    require(backoff == 5s);
    return 0;
  }
  for (char c : text) require(c == '\t' || (c >= 0x20 && c <= 0x7E));
  auto first = text.find_first_not_of(" \t");
  auto last = text.find_last_not_of(" \t");
  require(first != std::string_view::npos);
  std::string trimmed(text.substr(first, last - first + 1));
  static const locale_t c_locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
  char* end = nullptr;
  double expected = strtod_l(trimmed.c_str(), &end, c_locale);
  require(end == trimmed.c_str() + trimmed.size());
  require(std::isnan(expected) ? std::isnan(*seconds) : expected == *seconds);
  // No hexadecimal numbers and no payloads after nan.
  require(trimmed.find_first_of("xX(") == std::string::npos);
  if (std::isfinite(*seconds) && *seconds >= 0) require(backoff >= 1s && backoff <= 600s);
  return 0;
}
