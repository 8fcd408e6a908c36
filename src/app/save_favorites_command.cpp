/*
 * The directory is resolved before the lock is taken, so that failure touches nothing. From the
 * write on, one hold of PersistLock covers the file, the links and the shortcuts, so two saves
 * cannot interleave and leave them on different lists.
 */
#include "app/save_favorites_command.h"

#include <nlohmann/json.hpp>
#include <string>
#include <utility>

#include "links/request/link_handling.h"
#include "persist/app_data_dir.h"
#include "persist/favorites_file.h"
#include "persist/persist_lock.h"
#include "shell/favorite_shortcuts/favorite_shortcut_sync.h"

namespace quillmar::app {

desktop::Reply save_favorites(desktop::App& app, std::vector<persist::Favorite> favorites) {
  auto dir = persist::app_data_dir();
  if (!dir) return desktop::Reply::error(dir.error());
  std::vector<std::string> unavailable;
  {
    // PersistLock first; Links and then FavoriteShortcuts are each taken and released inside.
    auto held = persist::hold_persist_lock(app);
    // The list is moved into the record, so the steps below must read record.favorites and not the
    // parameter.
    const persist::Favorites record{persist::current_favorites_version, std::move(favorites)};
    if (auto written = persist::write_favorites(*dir, record); !written) {
      return desktop::Reply::error(written.error());
    }
    links::set_link_favorites(app, record.favorites);
    unavailable = shell::favorite_shortcuts::register_favorite_shortcuts(app, record.favorites);
  }
  // Invalid UTF-8 in an id is replaced, where the default handler would throw; no unavailable ids
  // gives [].
  return desktop::Reply::json(
      nlohmann::json(unavailable).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}

}  // namespace quillmar::app
