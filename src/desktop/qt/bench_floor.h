// The benchmark's floor: with QUILLMAR_BENCH_FLOOR=1 the popover shows an empty page with one
// empty script instead of the interface, so the bench can measure the web view alone.
// A measuring aid only; nothing else changes.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace quillmar::desktop::qt {

inline constexpr std::string_view bench_floor_page_path = "/bench-floor.html";

// Read once per run.
bool bench_floor_mode();

// The floor's two files; none for any other path.
std::optional<std::string> bench_floor_asset(std::string_view path);

}  // namespace quillmar::desktop::qt
