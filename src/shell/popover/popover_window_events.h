// The shell's window events for the popover: it hides when it loses the focus, unless a native
// picker's grace period covers the loss, it was shown a moment ago, or focus loss is ignored.
#pragma once

#include <cstdint>

#include "desktop/app.h"
#include "desktop/window.h"

namespace quillmar::shell::popover {

// A focus loss this soon after a show is the show's own activation noise, not the user leaving.
inline constexpr std::int64_t min_shown_ms = 150;

void handle_popover_window_event(desktop::App& app, desktop::Window& window,
                                 const desktop::WindowEvent& event);

}  // namespace quillmar::shell::popover
