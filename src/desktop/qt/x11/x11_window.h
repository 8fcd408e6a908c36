// X11 window-manager hints and focus hand-back, through xcb. No-ops off X11.
#pragma once

#include <cstdint>

namespace quillmar::desktop::qt::x11 {

// Keeps the window out of task bars and pagers (_NET_WM_STATE_SKIP_TASKBAR/PAGER); the
// window manager reads the hint when the window is mapped, so call it before showing.
void set_skip_taskbar_and_pager(std::uintptr_t window_id);

// The window the window manager reports as active (_NET_ACTIVE_WINDOW); 0 when there is no
// window manager, it reports none, or we are not on X11.
std::uintptr_t active_window();

// Asks the window manager to activate `window_id` (a _NET_ACTIVE_WINDOW request).
void activate_window(std::uintptr_t window_id);

}  // namespace quillmar::desktop::qt::x11
