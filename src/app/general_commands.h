// Commands that belong to no subsystem: quit, application information, performance mode.
#pragma once

#include <string>

#include "desktop/app.h"
#include "desktop/command.h"

namespace quillmar::app {

inline constexpr std::string_view perf_report_refused_text =
    "the performance report is not in the documented format";

desktop::Reply quit_app(desktop::App& app);
desktop::Reply app_info(desktop::App& app);
desktop::Reply perf_mode_command();
desktop::Reply perf_report(desktop::App& app, const std::string& report);

// "direct-" and this build's platform.
std::string_view distribution();

}  // namespace quillmar::app
