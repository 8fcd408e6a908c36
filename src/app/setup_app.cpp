#include "app/setup_app.h"

#include "app/perf_mode.h"
#include "links/request/links_state.h"
#include "shell/popover/show_popover.h"

namespace quillmar::app {

Status setup_app(desktop::App& app, const shell::updates::UpdaterConfig& /*config*/) {
  (void)app.set_accessory_policy();

  if (perf_mode()) {
    if (auto shown = shell::popover::show_popover(app); !shown) return shown;
  }

  app.state<links::Links>().lock()->ready = true;
  return {};
}

}  // namespace quillmar::app
