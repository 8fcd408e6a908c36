/*
 * Holds the benchmark's empty page and script as fixed text, with the environment switch for them;
 * the page names its script by absolute path, so that address and the one matched below must stay
 * the same.
 */
#include "desktop/qt/bench_floor.h"

#include <cstdlib>
#include <cstring>

namespace quillmar::desktop::qt {

bool bench_floor_mode() {
  static const bool on = [] {
    const char* value = std::getenv("QUILLMAR_BENCH_FLOOR");
    // Only the exact text "1" turns it on; "true" or "01" does not.
    return value != nullptr && std::strcmp(value, "1") == 0;
  }();
  return on;
}

std::optional<std::string> bench_floor_asset(std::string_view path) {
  if (path == bench_floor_page_path) {
    return std::string(
        "<!doctype html><html><head><meta charset=\"UTF-8\"><title>Quillmar</title>"
        "<script type=\"module\" src=\"/bench-floor.js\"></script></head><body></body></html>");
  }
  if (path == "/bench-floor.js") return std::string("// The floor's first script: empty.\n");
  return std::nullopt;
}

}  // namespace quillmar::desktop::qt
