// Performance mode: QUILLMAR_PERF exactly "1", read once per run.
#pragma once

namespace quillmar::app {

// The process-wide flag, computed at its first use.
bool perf_mode();

// The rule itself, for a variable's value (null when unset).
bool perf_mode_from(const char* value);

}  // namespace quillmar::app
