// Every native command: its name, whether it runs as a task, and its wrapper.
#pragma once

#include <span>
#include <string_view>

#include "desktop/command.h"

namespace quillmar::app {

// A wrapper reads the arguments, runs the body and returns what to answer.
using CommandWrapper = desktop::Reply (*)(const desktop::CommandRequest&);

struct CommandEntry {
  std::string_view name;
  bool asynchronous;
  CommandWrapper wrapper;
};

std::span<const CommandEntry> command_table();

}  // namespace quillmar::app
