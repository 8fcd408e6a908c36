/*
 * Decides from the recorded time of the last check whether another one is due, reading the record
 * and the clock under the persist lock and comparing them after its release.
 */
#include "shell/updates/update_check_due.h"

#include <algorithm>

#include "persist/app_data_dir.h"
#include "persist/persist_lock.h"
#include "persist/settings_file.h"
#include "shell/updates/update_state.h"

namespace quillmar::shell::updates {

bool is_update_check_due(std::optional<std::uint64_t> last_check, std::uint64_t now) {
  // The test for a future record also keeps the unsigned subtraction below from wrapping.
  if (!last_check || *last_check > now) return true;
  return now - *last_check >= update_check_interval_seconds;
}

std::uint64_t wall_seconds(desktop::App& app) {
  return static_cast<std::uint64_t>(std::max<std::int64_t>(0, app.clock().wall_unix_seconds()));
}

bool update_check_due(desktop::App& app) {
  if (!app.state<UpdateState>().source) return false;
  auto dir = persist::app_data_dir();
  if (!dir) return false;
  std::optional<persist::Settings> settings;
  std::uint64_t now = 0;
  {
    auto held = persist::hold_persist_lock(app);
    settings = persist::read_current_settings(*dir);
    // Taken after the settings: a time read before waiting for the lock could be older than a
    // record written meanwhile, which would then look like a future one.
    now = wall_seconds(app);
  }
  if (!settings) return true;
  return is_update_check_due(settings->last_update_check, now);
}

}  // namespace quillmar::shell::updates
