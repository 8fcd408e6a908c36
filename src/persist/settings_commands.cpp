/*
 * Each command turns its arguments into a change of the stored settings and answers with null on
 * success or the error text. The change is a callback run on the freshly loaded record while the
 * persist lock is held, so fields that a command does not name keep their loaded values.
 */
#include "persist/settings_commands.h"

#include <optional>
#include <string>

#include "persist/app_data_dir.h"
#include "persist/persist_lock.h"
#include "persist/settings_update.h"
#include "persist/valid_color.h"

namespace quillmar::persist {

namespace {

using desktop::Reply;

Reply answer(const Status& written) {
  if (!written) return Reply::error(written.error());
  return Reply::null();
}

// A refused colour leaves the stored one as it was.
bool store_color(const std::string& color, std::optional<std::string>& field) {
  if (!is_valid_color(color)) return false;
  field = color;
  return true;
}

}  // namespace

Reply save_shortcut(desktop::App& app, const std::string& shortcut) {
  return answer(update_settings(app, [&](Settings& s) { s.shortcut = shortcut; }));
}

Reply save_three_d(desktop::App& app, bool enabled) {
  return answer(update_settings(app, [&](Settings& s) { s.three_d = enabled; }));
}

Reply save_appearance(desktop::App& app, const std::string& dice_color,
                      const std::string& tray_color) {
  // Carries the verdict out of the callback, which itself returns nothing.
  bool both_stored = false;
  auto written = update_settings(app, [&](Settings& s) {
    // Both colours are tried before the results are combined; calling store_color inside the &&
    // would skip the tray whenever the dice colour was refused. With "#12345" and "blue", the tray
    // becomes blue, the dice colour stays and the reply is "not a color".
    bool dice_stored = store_color(dice_color, s.dice_color);
    bool tray_stored = store_color(tray_color, s.tray_color);
    both_stored = dice_stored && tray_stored;
  });
  if (!written) return Reply::error(written.error());
  if (!both_stored) return Reply::error(std::string(not_a_color_text));
  return Reply::null();
}

Reply save_sounds(desktop::App& app, bool dice, bool natural_twenty, bool natural_one) {
  return answer(update_settings(app, [&](Settings& s) {
    s.dice_sounds = dice;
    s.natural_twenty_sound = natural_twenty;
    s.natural_one_sound = natural_one;
  }));
}

Reply save_last_custom(desktop::App& app, const LastCustom& roll) {
  // The directory first: without one the answer is "unknown path" whatever the roll.
  auto dir = app_data_dir();
  if (!dir) return Reply::error(dir.error());
  auto held = hold_persist_lock(app);
  // Checked before change_settings because loading alone can rename or rewrite the file.
  // update_settings would leave no place for this check between finding the directory and loading.
  if (!is_valid_last_custom(roll)) return Reply::error(std::string(not_a_custom_roll_text));
  return answer(change_settings(*dir, [&](Settings& s) { s.last_custom = roll; }));
}

}  // namespace quillmar::persist
