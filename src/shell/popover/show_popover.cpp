#include "shell/popover/show_popover.h"

#include "shell/popover/popover_state.h"

namespace quillmar::shell::popover {

void emit_popover_visibility(desktop::App& app, bool visible) {
  (void)app.emit(popover_label, "popover-visibility", visible ? "true" : "false");
}

Status show_popover(desktop::App& app) {
  auto window = app.window(popover_label);
  if (!window) return error(window.error());
  if (auto shown = (*window)->show(); !shown) return shown;
  app.state<PopoverState>().lock()->shown_at = app.clock().monotonic_now();
  emit_popover_visibility(app, true);
  return (*window)->set_focus();
}

Status dismiss_popover(desktop::App& app) {
  auto window = app.window(popover_label);
  if (!window) return error(window.error());
  if (auto hidden = (*window)->hide(); !hidden) return hidden;
  emit_popover_visibility(app, false);
  return (*window)->hide_application();
}

}  // namespace quillmar::shell::popover
