// Favourite shortcuts: registered and wanted (favourite id, accelerator) pairs, unavailable ids.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "desktop/guarded.h"

namespace quillmar::shell::favorite_shortcuts {

using ShortcutPair = std::pair<std::string, std::string>;  // favourite id, accelerator

struct FavoriteShortcutsData {
  std::vector<ShortcutPair> registered;
  std::vector<ShortcutPair> wanted;
  std::vector<std::string> unavailable;
};

struct FavoriteShortcuts : desktop::Guarded<FavoriteShortcutsData> {
  static constexpr std::string_view state_name =
      "quillmar_lib::shell::favorite_shortcuts::FavoriteShortcuts";
};

}  // namespace quillmar::shell::favorite_shortcuts
