/*
 * Runs the show and hide sequences, each ending at the first window step that fails. Showing
 * places the window before show(), and stores shown_at before it too, so that a focus loss caused
 * by the show is measured against the new time. The visibility event goes out only once the window
 * call has succeeded.
 */
#include "shell/popover/show_popover.h"

#include "shell/picker/picker_state.h"
#include "shell/popover/popover_placement.h"
#include "shell/popover/popover_state.h"

namespace quillmar::shell::popover {

namespace {

void end_picker_period(desktop::App& app) {
  app.state<picker::PickerState>().lock()->opened_at.reset();
}

}  // namespace

void emit_popover_visibility(desktop::App& app, bool visible) {
  (void)app.emit(popover_label, "popover-visibility", visible ? "true" : "false");
}

Status show_popover(desktop::App& app) {
  // Not placed (no monitor at all) still shows the window where it is.
  if (auto placed = place_popover(app); !placed) return error(placed.error());
  auto window = app.window(popover_label);
  if (!window) return error(window.error());
  auto visible = (*window)->is_visible();
  // A failed query counts as hidden. Over a popover that is already visible the period is kept,
  // since its picker may still be open.
  if (!visible || !*visible) end_picker_period(app);
  app.state<PopoverState>().lock()->shown_at = app.clock().monotonic_now();
  if (auto shown = (*window)->show(); !shown) return shown;
  emit_popover_visibility(app, true);
  return (*window)->set_focus();
}

Status dismiss_popover(desktop::App& app) {
  // Even when the window turns out to be missing.
  end_picker_period(app);
  auto window = app.window(popover_label);
  if (!window) return error(window.error());
  if (auto hidden = (*window)->hide(); !hidden) return hidden;
  emit_popover_visibility(app, false);
  return (*window)->hide_application();
}

}  // namespace quillmar::shell::popover
