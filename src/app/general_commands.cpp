/*
 * Holds the bodies of the application-level commands: quitting, version information and the
 * performance run. Each returns the Reply that its table wrapper passes on, and both quitting and
 * a performance run end through exit_app.
 */
#include "app/general_commands.h"

#include <atomic>

#include <nlohmann/json.hpp>

#include "app/exit_app.h"
#include "app/perf_mode.h"
#include "app/perf_report.h"
#include "shell/updates/updater_config.h"

namespace quillmar::app {

std::string_view distribution() {
#if defined(__APPLE__)
  return "direct-mac";
#elif defined(_WIN32)
  return "direct-windows";
#else
  return "direct-linux";
#endif
}

desktop::Reply quit_app(desktop::App& app) {
  exit_app(app, 0);
  return desktop::Reply::null();
}

desktop::Reply app_info(desktop::App& app) {
  auto config = shell::updates::load_updater_config();
  nlohmann::ordered_json info;
  info["version"] = app.context().version;
  info["distribution"] = distribution();
  info["updater"] = config.override_text ? "override" : "production";
  info["updatesSupported"] = true;
  return desktop::Reply::json(info.dump());
}

desktop::Reply perf_mode_command() { return desktop::Reply::json(perf_mode() ? "true" : "false"); }

desktop::Reply perf_report(desktop::App& app, const std::string& report) {
  static std::atomic<bool> printed{false};
  bool valid = is_valid_perf_report(report);
  // perf_mode is tested first, so outside that mode the flag stays unset. exchange lets just one
  // report print and quit, even when calls overlap; a refused report also counts as that one.
  if (perf_mode() && !printed.exchange(true)) {
    app.print_line("PERF " + (valid ? report : std::string("refused")));
    exit_app(app, 0);
  }
  if (!valid) return desktop::Reply::error(std::string(perf_report_refused_text));
  return desktop::Reply::null();
}

}  // namespace quillmar::app
