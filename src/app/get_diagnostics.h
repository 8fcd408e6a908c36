// The get_diagnostics command: gathers the report from the popover, the shell's monitors, the
// main shortcut and Links, one lock after another.
#pragma once

#include "app/diagnostics_report.h"
#include "base/result.h"
#include "desktop/app.h"
#include "desktop/command.h"

namespace quillmar::app {

// Each state lock is taken and released before the next, so the report is a set of
// snapshots, not one instant. Fails with the shell's text when the monitors cannot be listed.
Result<DiagnosticsReport> gather_diagnostics(desktop::App& app);

desktop::Reply get_diagnostics(desktop::App& app);

}  // namespace quillmar::app
