#include "shell/popover/popover_window_events.h"

#include "shell/picker/picker_grace.h"
#include "shell/picker/picker_state.h"
#include "shell/popover/popover_state.h"
#include "shell/popover/show_popover.h"

namespace quillmar::shell::popover {

namespace {

void focus_lost(desktop::App& app) {
  auto& popover_state = app.state<PopoverState>();
  if (popover_state.lock()->ignore_focus_loss) return;

  // A picker period within its grace keeps the popover up and only notes the loss.
  {
    auto now = app.clock().monotonic_now();
    auto picker = app.state<picker::PickerState>().lock();
    if (picker->opened_at) {
      if (picker::within_grace(*picker->opened_at, now, picker->is_color)) {
        picker->blurred = true;
        return;
      }
      picker->opened_at.reset();
    }
  }

  auto window = app.window(popover_label);
  if (!window) return;
  auto visible = (*window)->is_visible();
  if (!visible || !*visible) return;

  {
    auto now = app.clock().monotonic_now();
    auto popover = popover_state.lock();
    // A clock that reads earlier than the show counts as 0 ms.
    bool old_enough =
        !popover->shown_at || desktop::whole_ms_between(*popover->shown_at, now) >= min_shown_ms;
    if (!old_enough) return;
    popover->blur_hidden_at = now;
  }
  (void)dismiss_popover(app);
}

void focus_gained(desktop::App& app) {
  // The user came back from a file dialog; a colour panel stays open beside the popover.
  auto picker = app.state<picker::PickerState>().lock();
  if (picker->opened_at && picker->blurred && !picker->is_color) picker->opened_at.reset();
}

}  // namespace

void handle_popover_window_event(desktop::App& app, desktop::Window& window,
                                 const desktop::WindowEvent& event) {
  if (window.label() != popover_label) return;
  switch (event.kind) {
    case desktop::WindowEventKind::Unfocused: focus_lost(app); break;
    case desktop::WindowEventKind::Focused: focus_gained(app); break;
    default: break;
  }
}

}  // namespace quillmar::shell::popover
