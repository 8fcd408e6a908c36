/*
 * The environment is read at the first call and the answer kept, so later changes to the variable
 * have no effect.
 */
#include "app/perf_mode.h"

#include <cstdlib>
#include <cstring>

namespace quillmar::app {

bool perf_mode_from(const char* value) { return value != nullptr && std::strcmp(value, "1") == 0; }

bool perf_mode() {
  static const bool on = perf_mode_from(std::getenv("QUILLMAR_PERF"));
  return on;
}

}  // namespace quillmar::app
