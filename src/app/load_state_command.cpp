#include "app/load_state_command.h"

#include "persist/loaded_state.h"
#include "persist/startup_recovered.h"
#include "shell/favorite_shortcuts/favorite_shortcuts_state.h"

namespace quillmar::app {

desktop::Reply load_state(desktop::App& app) {
  auto loaded = persist::load_persisted_state(app);  // PersistLock is released again here
  if (!loaded) return desktop::Reply::error(loaded.error());
  auto& state = loaded.value();
  // One lock at a time, never together with PersistLock.
  state.unavailable_shortcuts =
      app.state<shell::favorite_shortcuts::FavoriteShortcuts>().lock()->unavailable;
  state.recovered =
      persist::take_startup_recovered(app.state<persist::StartupRecovered>(), state.recovered);
  return desktop::Reply::json(persist::loaded_state_json(state).dump(
      -1, ' ', false, nlohmann::ordered_json::error_handler_t::replace));
}

}  // namespace quillmar::app
