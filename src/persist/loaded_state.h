// Everything kept on disk gathered in one pass under PersistLock: for the start-up hook and for
// the interface's load_state.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "base/result.h"
#include "desktop/app.h"
#include "persist/favorite.h"
#include "persist/last_custom.h"
#include "persist/settings.h"

namespace quillmar::persist {

inline constexpr std::string_view default_dice_color = "copper";
inline constexpr std::string_view default_tray_color = "dark-felt";

struct LoadedAppearance {
  std::string dice_color{default_dice_color};
  std::string tray_color{default_tray_color};
  bool tray_image = false;
};

struct LoadedSounds {
  bool dice = true;
  bool natural_twenty = true;
  bool natural_one = true;
  bool custom_natural_twenty = false;
  bool custom_natural_one = false;
};

// Fields in the order load_state writes them. A default-constructed one is what start-up goes on
// with when nothing could be loaded.
struct LoadedState {
  std::string shortcut{default_main_shortcut};
  std::vector<Favorite> favorites;
  std::vector<std::string> recovered;  // "settings.json", then "favorites.json"
  std::optional<bool> three_d;
  std::vector<std::string> unavailable_shortcuts;  // empty as loaded; load_state fills it
  LoadedAppearance appearance;
  LoadedSounds sounds;
  bool allow_links = true;
  std::optional<LastCustom> last_custom;  // only when it passes is_valid_last_custom
};

// Takes and releases PersistLock itself (the caller must not hold it). May migrate, recover and
// seed. Fails only when the data directory cannot be resolved ("unknown path").
Result<LoadedState> load_persisted_state(desktop::App& app);

// The compact reply form.
nlohmann::ordered_json loaded_state_json(const LoadedState& state);

}  // namespace quillmar::persist
