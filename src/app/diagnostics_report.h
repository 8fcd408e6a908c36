// The diagnostics report: a snapshot of where the popover was placed, on which monitors, what
// the main shortcut is doing and why the last link was refused, and its JSON form.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "desktop/geometry.h"
#include "links/request/links_state.h"
#include "shell/popover/popover_state.h"
#include "shell/shortcut/shortcut_status.h"

namespace quillmar::app {

struct DiagnosticsReport {
  std::string_view platform;
  std::string app_version;
  std::optional<shell::popover::PopoverPlacement> last_placement;
  double requested_width = 0;  // logical pixels
  double requested_height = 0;
  std::vector<desktop::Monitor> monitors;  // in the shell's order
  shell::shortcut::ShortcutStatus shortcut;
  std::optional<links::LinkRefusal> last_link;
};

// The platform this build reports: "linux", "macos" or "windows".
std::string_view diagnostics_platform();

// Compact JSON, keys in a fixed order. Every floating-point number has a fraction part
// (1920 as 1920.0) and a non-finite one is null; the placement's five keys are null together
// when there is no placement.
std::string write_diagnostics_json(const DiagnosticsReport& report);

}  // namespace quillmar::app
