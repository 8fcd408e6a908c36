// Broken invariants end the process at once, on any thread.
#pragma once

#include <string_view>

namespace quillmar {

// Writes the message to standard error and exits with status 101.
[[noreturn]] void fatal(std::string_view message);

}  // namespace quillmar
