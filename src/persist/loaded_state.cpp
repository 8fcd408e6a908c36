/*
 * Loads settings and favourites under one hold of the lock, seeds favourites on a first run, and
 * turns the stored values into a state with defaults filled in; a second function renders that
 * state as the reply. Seeding has to come before the state is built, because the later steps move
 * values out of both records.
 */
#include "persist/loaded_state.h"

#include "persist/app_data_dir.h"
#include "persist/favorites_file.h"
#include "persist/media_files.h"
#include "persist/persist_lock.h"
#include "persist/settings_file.h"
#include "persist/valid_color.h"

namespace quillmar::persist {

namespace {

// An absent colour and one that is_valid_color refuses end the same way, with the fallback; the
// stored value is not rewritten here.
std::string checked_color(const std::optional<std::string>& stored, std::string_view fallback) {
  if (stored && is_valid_color(*stored)) return *stored;
  return std::string(fallback);
}

}  // namespace

Result<LoadedState> load_persisted_state(desktop::App& app) {
  auto dir = app_data_dir();
  if (!dir) return error(dir.error());
  auto held = hold_persist_lock(app);

  auto [settings, settings_status] = load_settings(*dir);
  auto [favorites, favorites_status] = load_favorites(*dir);

  // First run: seed the favourites once, and only where no file was ever written.
  if (!settings.seeded) {
    // A recovered favourites file is not seeded, since one did exist. Favourites are written
    // before the flag: if the process stops between the two writes, the next run finds a
    // favourites file and only sets the flag.
    if (favorites_status == LoadStatus::Absent) {
      favorites.favorites = seed_favorites();
      (void)write_favorites(*dir, favorites);
    }
    settings.seeded = true;
    (void)write_settings(*dir, settings);
  }

  LoadedState state;
  if (settings_status == LoadStatus::Recovered) state.recovered.emplace_back(settings_file_name);
  if (favorites_status == LoadStatus::Recovered) state.recovered.emplace_back(favorites_file_name);
  state.appearance.dice_color = checked_color(settings.dice_color, default_dice_color);
  state.appearance.tray_color = checked_color(settings.tray_color, default_tray_color);
  state.appearance.tray_image = has_tray_image(*dir);
  // The dereference relies on both slot names being in the table behind sound_file_name; renaming
  // a slot there means changing it here too.
  state.sounds.custom_natural_twenty = has_custom_sound(*dir, *sound_file_name("natural-20"));
  state.sounds.custom_natural_one = has_custom_sound(*dir, *sound_file_name("natural-1"));
  // A switch that was never stored counts as on; only an explicit false turns it off.
  state.sounds.dice = settings.dice_sounds.value_or(true);
  state.sounds.natural_twenty = settings.natural_twenty_sound.value_or(true);
  state.sounds.natural_one = settings.natural_one_sound.value_or(true);
  state.allow_links = settings.allow_links.value_or(true);
  state.three_d = settings.three_d;
  // A roll that fails the check is left out of the state without an error, and the rest of the
  // settings still count.
  if (settings.last_custom && is_valid_last_custom(*settings.last_custom)) {
    state.last_custom = std::move(settings.last_custom);
  }
  state.shortcut = std::move(settings.shortcut);
  state.favorites = std::move(favorites.favorites);
  return state;
}

nlohmann::ordered_json loaded_state_json(const LoadedState& state) {
  nlohmann::ordered_json reply;
  reply["shortcut"] = state.shortcut;
  // The reference points into reply, whose ordered storage may move its members when a key is
  // added, so the array is filled before the next key is set.
  auto& favorites = reply["favorites"] = nlohmann::ordered_json::array();
  for (const auto& favorite : state.favorites) favorites.push_back(favorite_json(favorite));
  reply["recovered"] = state.recovered;
  // An unset choice is sent as null, which keeps it distinct from a stored false.
  reply["threeD"] =
      state.three_d ? nlohmann::ordered_json(*state.three_d) : nlohmann::ordered_json();
  reply["unavailableShortcuts"] = state.unavailable_shortcuts;
  reply["appearance"] = {{"diceColor", state.appearance.dice_color},
                         {"trayColor", state.appearance.tray_color},
                         {"trayImage", state.appearance.tray_image}};
  reply["sounds"] = {{"dice", state.sounds.dice},
                     {"naturalTwenty", state.sounds.natural_twenty},
                     {"naturalOne", state.sounds.natural_one},
                     {"customNaturalTwenty", state.sounds.custom_natural_twenty},
                     {"customNaturalOne", state.sounds.custom_natural_one}};
  reply["allowLinks"] = state.allow_links;
  reply["lastCustom"] =
      state.last_custom ? last_custom_json(*state.last_custom) : nlohmann::ordered_json();
  return reply;
}

}  // namespace quillmar::persist
