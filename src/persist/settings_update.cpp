#include "persist/settings_update.h"

#include "persist/app_data_dir.h"
#include "persist/persist_lock.h"
#include "persist/settings_file.h"

namespace quillmar::persist {

Status change_settings(const std::filesystem::path& dir, const SettingsChange& change) {
  // How the file was found does not matter here: whatever it was, the record now holds what
  // counts, and every other field keeps its loaded value.
  auto loaded = load_settings(dir);
  change(loaded.settings);
  return write_settings(dir, loaded.settings);
}

Status update_settings(desktop::App& app, const SettingsChange& change) {
  auto dir = app_data_dir();
  if (!dir) return error(dir.error());
  auto held = hold_persist_lock(app);
  return change_settings(*dir, change);
}

}  // namespace quillmar::persist
