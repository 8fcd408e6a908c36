// Routes a command request to its wrapper by name.
#pragma once

#include <span>

#include "app/command_table.h"
#include "desktop/command.h"

namespace quillmar::app {

// True when the name is a command: the request has then been answered (or will be, by its
// task). False otherwise; the request is left unanswered for the shell's not-found reply.
bool dispatch_command(desktop::CommandRequest request);

// The same over a given table (tests add their own commands).
bool dispatch_command_in(std::span<const CommandEntry> table, desktop::CommandRequest request);

}  // namespace quillmar::app
