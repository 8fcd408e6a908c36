/*
 * Binds accelerators to one shared handler and carries out what a press means. Registration stores
 * a closure in the registry that holds the favourite's id or none; when the key fires, the closure
 * passes it to handle_global_shortcut, which branches on it. Removal goes by the parsed
 * accelerator, not by the text it was registered with.
 */
#include "shell/shortcut/global_shortcut.h"

#include <utility>

#include "desktop/accelerator.h"
#include "shell/pending_roll_delivery.h"
#include "shell/popover/show_popover.h"
#include "shell/shortcut/shortcut_registry.h"

namespace quillmar::shell::shortcut {

RegisterOutcome register_global_shortcut(desktop::App& app, std::string_view accelerator,
                                         std::optional<std::string> favorite_id) {
  auto parsed = desktop::parse_accelerator(desktop::trim_accelerator(accelerator));
  // Kept apart from a refusal so that the caller can tell unusable text from a key that is taken;
  // the registry is not touched.
  if (!parsed) return RegisterOutcome::unparsable;
  // The closure owns its id but only refers to the app, which must therefore outlive the
  // registration.
  auto handler = [&app, id = std::move(favorite_id)](desktop::ShortcutEvent event) {
    handle_global_shortcut(id, app, event);
  };
  auto registered = shortcut_registry(app).add(*parsed, std::move(handler));
  return registered ? RegisterOutcome::registered : RegisterOutcome::refused;
}

void unregister_global_shortcut(desktop::App& app, std::string_view accelerator) {
  auto parsed = desktop::parse_accelerator(desktop::trim_accelerator(accelerator));
  if (!parsed) return;
  (void)shortcut_registry(app).remove(*parsed);
}

void handle_global_shortcut(const std::optional<std::string>& favorite_id, desktop::App& app,
                            desktop::ShortcutEvent event) {
  if (event != desktop::ShortcutEvent::Pressed) return;
  if (favorite_id) {
    pending::deliver_pending_roll(app, pending::PendingFavorite{*favorite_id, "shortcut"});
    return;
  }
  // Any failure here leaves the key press without effect.
  auto window = app.window(popover::popover_label);
  if (!window) return;
  auto visible = (*window)->is_visible();
  if (!visible) return;
  if (*visible) {
    (void)popover::dismiss_popover(app);
  } else {
    (void)popover::show_popover(app);
  }
}

}  // namespace quillmar::shell::shortcut
