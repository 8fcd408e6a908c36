#include "shell/popover/popover_window_events.h"

namespace quillmar::shell::popover {

void handle_popover_window_event(desktop::App& /*app*/, desktop::Window& /*window*/,
                                 const desktop::WindowEvent& /*event*/) {
  // Focus-loss hiding arrives with the popover's visibility rules.
}

}  // namespace quillmar::shell::popover
