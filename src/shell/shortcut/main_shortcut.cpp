/*
 * Changes the main shortcut and brings the favourites' shortcuts in line with it.
 * set_main_shortcut lets change_main_shortcut decide under the ShortcutState lock, stores the
 * status even when it is a refusal, and releases that lock before it syncs the favourites under
 * theirs. A rejected text leaves active_accelerator and its registration alone, so the old
 * shortcut goes on working while the status tells of the failed attempt.
 */
#include "shell/shortcut/main_shortcut.h"

#include <tuple>
#include <utility>
#include <vector>

#include "shell/favorite_shortcuts/favorite_shortcut_sync.h"
#include "shell/favorite_shortcuts/favorite_shortcuts_state.h"
#include "shell/shortcut/global_shortcut.h"
#include "shell/shortcut/validate_accelerator.h"

namespace quillmar::shell::shortcut {

namespace {

namespace fav = favorite_shortcuts;

// Runs with ShortcutState locked and takes the favourites' lock inside it, so code that holds the
// favourites' lock must not ask for ShortcutState. The texts are copied out and that lock ends on
// return.
std::vector<std::string> registered_favorite_accelerators(desktop::App& app) {
  std::vector<std::string> accelerators;
  auto favorites = fav::lock_favorite_shortcuts(app);
  for (const auto& [id, accelerator] : favorites->registered) accelerators.push_back(accelerator);
  return accelerators;
}

// Under the ShortcutState lock: the new status, and whether the favourites must follow.
std::pair<ShortcutStatus, bool> change_main_shortcut(desktop::App& app, ShortcutData& data,
                                                     std::string_view accelerator) {
  std::string text(accelerator);
  auto favorite_accelerators = registered_favorite_accelerators(app);
  auto check = validate_accelerator(text);
  if (check.kind == AcceleratorCheck::Kind::invalid) return {{ShortcutKind::invalid, text}, false};
  if (check.kind == AcceleratorCheck::Kind::reserved)
    return {{ShortcutKind::reserved, text}, false};

  // The key already registered: nothing goes to the system.
  if (data.active_accelerator && same_shortcut(*data.active_accelerator, text)) {
    // Reports the spelling already held, not the new one, and still asks for a sync of the
    // favourites.
    return {{ShortcutKind::registered, *data.active_accelerator}, true};
  }
  for (const auto& held : favorite_accelerators) {
    // A favourite that holds the key keeps it, and the main shortcut is refused before the system
    // is asked.
    if (same_shortcut(held, text)) return {{ShortcutKind::conflict, text}, false};
  }
  // No favourite id marks this as the main shortcut for the handler.
  switch (register_global_shortcut(app, text, std::nullopt)) {
    case RegisterOutcome::refused: return {{ShortcutKind::conflict, text}, false};
    case RegisterOutcome::unparsable: return {{ShortcutKind::invalid, text}, false};
    case RegisterOutcome::registered: break;
  }
  // Only once the new one holds does the old one go.
  if (data.active_accelerator) unregister_global_shortcut(app, *data.active_accelerator);
  data.active_accelerator = text;
  return {{ShortcutKind::registered, text}, true};
}

}  // namespace

ShortcutStatus set_main_shortcut(desktop::App& app, std::string_view accelerator) {
  ShortcutStatus status;
  bool resync = false;
  {
    auto data = get_shortcut_state(app).lock();
    std::tie(status, resync) = change_main_shortcut(app, *data, accelerator);
    data->status = status;
  }
  if (resync) {
    // Read before the favourites' lock is taken, because it locks ShortcutState; the other way
    // round would reverse the order used in change_main_shortcut.
    auto main = get_main_accelerator(app);
    std::vector<std::string> unavailable;
    {
      auto favorites = fav::lock_favorite_shortcuts(app);
      // A copy, so that moving it into the call does not empty the list inside the locked data.
      auto wanted = favorites->wanted;
      unavailable = fav::sync_favorite_shortcuts(app, *favorites, main, std::move(wanted));
    }
    // Sent after the favourites' lock is released, and also when the list is empty.
    fav::emit_favorite_shortcuts_unavailable(app, unavailable);
  }
  return status;
}

std::optional<std::string> get_main_accelerator(desktop::App& app) {
  return get_shortcut_state(app).lock()->active_accelerator;
}

ShortcutState& get_shortcut_state(desktop::App& app) { return app.state<ShortcutState>(); }

ShortcutStatus get_shortcut_status(desktop::App& app) {
  return get_shortcut_state(app).lock()->status;
}

}  // namespace quillmar::shell::shortcut
