// The shell's window events for the popover.
#pragma once

#include "desktop/app.h"
#include "desktop/window.h"

namespace quillmar::shell::popover {

void handle_popover_window_event(desktop::App& app, desktop::Window& window,
                                 const desktop::WindowEvent& event);

}  // namespace quillmar::shell::popover
