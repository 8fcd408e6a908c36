#include "app/setup_app.h"

#include "app/perf_mode.h"
#include "links/request/links_state.h"
#include "persist/loaded_state.h"
#include "persist/startup_recovered.h"
#include "shell/popover/show_popover.h"

namespace quillmar::app {

Status setup_app(desktop::App& app, const shell::updates::UpdaterConfig& /*config*/) {
  (void)app.set_accessory_policy();

  if (perf_mode()) {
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

  app.state<links::Links>().lock()->ready = true;
  return {};
}

}  // namespace quillmar::app
