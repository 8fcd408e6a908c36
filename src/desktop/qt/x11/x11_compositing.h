// Whether a compositing manager runs on the program's X screen. Only then can a window be
// translucent: without one, its transparent pixels show black.
#pragma once

namespace quillmar::desktop::qt::x11 {

// True when the screen's _NET_WM_CM_S<n> selection has an owner, and off X11 (where the
// platform composites windows itself).
bool compositing_manager_running();

}  // namespace quillmar::desktop::qt::x11
