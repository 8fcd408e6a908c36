/*
 * Prints one line to stderr and ends the process with status 101, running no destructors or exit
 * handlers.
 */
#include "base/fatal.h"

#include <cstdio>
#include <cstdlib>

namespace quillmar {

void fatal(std::string_view message) {
  std::fprintf(stderr, "quillmar: %.*s\n", static_cast<int>(message.size()), message.data());
  std::fflush(stderr);
  std::_Exit(101);
}

}  // namespace quillmar
