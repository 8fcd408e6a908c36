// Starting the program again after an update: which program, and how it is started.
#pragma once

#include <functional>
#include <string>

#include "base/result.h"

namespace quillmar::desktop::qt {

// Answers, at the moment of the restart, the program to start. An installed layout answers the
// program behind its `current` link, so the restart runs the version just installed.
using RelaunchProgram = std::function<std::string()>;

// The executable this process runs, as the kernel names it; empty when it cannot be read.
std::string running_executable();

// Starts `program` with no arguments, detached: it outlives this process and inherits its
// environment, working directory and standard output and error.
Status start_detached(const std::string& program);

}  // namespace quillmar::desktop::qt
