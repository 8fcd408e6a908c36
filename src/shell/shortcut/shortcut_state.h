// The main global shortcut: its last status and the accelerator registered now.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "base/guarded.h"
#include "shell/shortcut/shortcut_status.h"

namespace quillmar::shell::shortcut {

struct ShortcutData {
  // Outcome of the last set_main_shortcut, successful or not.
  ShortcutStatus status{ShortcutKind::invalid, ""};
  // The text registered now as the main shortcut.
  std::optional<std::string> active_accelerator;
};

// Locked before FavoriteShortcuts (shell/state_lock_order.h).
struct ShortcutState : Guarded<ShortcutData> {
  static constexpr std::string_view state_name = "quillmar_lib::shell::shortcut::ShortcutState";
};

}  // namespace quillmar::shell::shortcut
