// Every native command: its name, whether it runs as a task, and its wrapper.
#pragma once

#include <span>
#include <string_view>

#include "desktop/command.h"

namespace quillmar::app {

// A wrapper reads the arguments, runs the body and returns what to answer.
using CommandWrapper = desktop::Reply (*)(const desktop::CommandRequest&);
// For an asynchronous command whose answer comes after its task has ended (from the pool for
// blocking work): it answers the request itself, exactly once.
using DeferredWrapper = void (*)(const desktop::CommandRequest&);

// An asynchronous entry has a wrapper or a deferred wrapper; a synchronous one a wrapper.
struct CommandEntry {
  std::string_view name;
  bool asynchronous;
  CommandWrapper wrapper;
  DeferredWrapper deferred = nullptr;
};

std::span<const CommandEntry> command_table();

}  // namespace quillmar::app
