// Favourite shortcuts: registered and wanted (favourite id, accelerator) pairs, unavailable ids.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/guarded.h"

namespace quillmar::shell::favorite_shortcuts {

using ShortcutPair = std::pair<std::string, std::string>;  // favourite id, accelerator

struct FavoriteShortcutsData {
  // Registered now, in the order they were registered or kept.
  std::vector<ShortcutPair> registered;
  // The list the last synchronisation was given, in favourites order.
  std::vector<ShortcutPair> wanted;
  // Ids whose shortcut the last synchronisation did not register.
  std::vector<std::string> unavailable;
};

// Locked after ShortcutState, never together with it here (shell/state_lock_order.h); held
// across a whole synchronisation including the system's registration calls.
struct FavoriteShortcuts : Guarded<FavoriteShortcutsData> {
  static constexpr std::string_view state_name =
      "quillmar_lib::shell::favorite_shortcuts::FavoriteShortcuts";
};

}  // namespace quillmar::shell::favorite_shortcuts
