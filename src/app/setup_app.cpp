#include "app/setup_app.h"

#include "app/perf_mode.h"
#include "app/tray_menu.h"
#include "links/request/link_from_arguments.h"
#include "links/request/link_handling.h"
#include "links/request/links_state.h"
#include "persist/loaded_state.h"
#include "persist/startup_recovered.h"
#include "shell/favorite_shortcuts/favorite_shortcut_sync.h"
#include "shell/popover/popover_state.h"
#include "shell/popover/show_popover.h"
#include "shell/shortcut/main_shortcut.h"

namespace quillmar::app {

Status setup_app(desktop::App& app, const shell::updates::UpdaterConfig& /*config*/) {
  (void)app.set_accessory_policy();

  // The tray icon with its menu; without it the program has no presence at all.
  if (auto built = build_tray(app); !built) return built;

  // Performance mode measures at once, with the popover up whatever takes the focus.
  if (perf_mode()) {
    app.state<shell::popover::PopoverState>().lock()->ignore_focus_loss = true;
    if (auto shown = shell::popover::show_popover(app); !shown) return shown;
  }

  // The persisted state. When it cannot be loaded at all, start-up goes on with the fallback
  // shortcut, no favourites and links allowed, and nothing is reported.
  persist::LoadedState loaded;
  if (auto state = persist::load_persisted_state(app)) {
    loaded = std::move(state.value());
    *app.state<persist::StartupRecovered>().lock() = loaded.recovered;
    app.state<links::Links>().lock()->allow_links = loaded.allow_links;
  }

  // The favourites that favourite links match.
  links::set_link_favorites(app, loaded.favorites);

  // The saved main shortcut, else the default one; the settings keep what the user saved.
  auto main_shortcut = shell::shortcut::set_main_shortcut(app, loaded.shortcut);
  if (main_shortcut.kind != shell::shortcut::ShortcutKind::registered &&
      loaded.shortcut != persist::default_main_shortcut) {
    (void)shell::shortcut::set_main_shortcut(app, persist::default_main_shortcut);
  }
  // The page reads the unavailable ids through load_state.
  (void)shell::favorite_shortcuts::register_favorite_shortcuts(app, loaded.favorites);

  // The program's own command line is held like any link of the start-up period, replacing
  // one that came earlier, and is decided with the saved switch and favourites in place.
  auto launch = links::repaired_arguments(app.launch_arguments());
  if (auto request = links::link_from_arguments(launch)) {
    links::handle_link_request(app, std::move(*request), links::arguments_byte_length(launch));
  }
  links::end_link_holding(app);
  return {};
}

}  // namespace quillmar::app
