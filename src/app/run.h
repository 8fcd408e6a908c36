// The whole life of the process: wires the shell and hands it the main thread.
#pragma once

#include <string>
#include <vector>

#include "desktop/app.h"
#include "desktop/run_event.h"
#include "desktop/shell.h"

namespace quillmar::app {

// Returns the event loop's exit status.
int run(desktop::Shell& shell);

// Registers the eight shared state objects in their fixed order.
void register_states(desktop::App& app);

void handle_run_event(desktop::App& app, const desktop::RunEvent& event);
void handle_second_instance(desktop::App& app, std::vector<std::string> args, std::string cwd);

}  // namespace quillmar::app
