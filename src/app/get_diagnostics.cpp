/*
 * Collects the report piece by piece, holding each state's guard only inside its own block, and
 * turns it into a JSON reply. The monitor listing is the one step whose failure is passed on; the
 * fields filled before it are then discarded.
 */
#include "app/get_diagnostics.h"

#include <utility>

#include "links/request/link_handling.h"
#include "shell/shortcut/main_shortcut.h"

namespace quillmar::app {

Result<DiagnosticsReport> gather_diagnostics(desktop::App& app) {
  DiagnosticsReport report;
  report.platform = diagnostics_platform();
  {
    // The guard ends with this block, so the popover state is already unlocked when the shell is
    // asked for its monitors.
    auto popover = app.state<shell::popover::PopoverState>().lock();
    report.last_placement = popover->last_placement;
    report.requested_width = popover->preferred_width;
    report.requested_height = popover->preferred_height;
  }
  auto monitors = app.monitors().all();
  if (!monitors) return error(monitors.error());
  report.monitors = std::move(*monitors);
  report.app_version = app.context().version;
  report.shortcut = shell::shortcut::get_shortcut_status(app);
  {
    auto links = links::lock_links(app);
    report.last_link = links->last_rejection;
  }
  return report;
}

desktop::Reply get_diagnostics(desktop::App& app) {
  auto report = gather_diagnostics(app);
  if (!report) return desktop::Reply::error(report.error());
  return desktop::Reply::json(write_diagnostics_json(*report));
}

}  // namespace quillmar::app
