#include "shell/updates/update_commands.h"

#include <nlohmann/json.hpp>

#include "persist/settings_update.h"
#include "shell/updates/update_check_due.h"
#include "shell/updates/update_state.h"

namespace quillmar::shell::updates {

std::string update_check_result_json(const CheckOutcome* outcome) {
  nlohmann::ordered_json result;
  if (!outcome) {
    result["kind"] = "not_supported";
  } else {
    switch (outcome->kind) {
      case CheckOutcome::Kind::Available:
        result["kind"] = "available";
        result["version"] = outcome->version;
        break;
      case CheckOutcome::Kind::UpToDate: result["kind"] = "up_to_date"; break;
      case CheckOutcome::Kind::Failed: result["kind"] = "failed"; break;
    }
  }
  return result.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::string check_for_update(desktop::App& app) {
  auto& state = app.state<UpdateState>();
  if (!state.source) return update_check_result_json(nullptr);
  CheckOutcome outcome = state.source->check();
  {
    auto offered = state.offered_version.lock();
    if (outcome.kind == CheckOutcome::Kind::Available) {
      *offered = outcome.version;
    } else {
      offered->reset();
    }
  }
  // Every check counts, so a failing one is not retried before the next day. Without a data
  // directory, or when the write fails, the answer is the same.
  (void)persist::update_settings(
      app, [&](persist::Settings& s) { s.last_update_check = wall_seconds(app); });
  return update_check_result_json(&outcome);
}

std::string_view install_update(desktop::App& app) {
  constexpr std::string_view failed = "failed";
  auto& state = app.state<UpdateState>();
  if (!state.source) return failed;
  std::optional<std::string> offered = *state.offered_version.lock();
  if (!offered) return failed;
  // What was offered must still be what the manifest offers; this refreshes only the
  // source's own update.
  CheckOutcome again = state.source->check();
  if (again.kind != CheckOutcome::Kind::Available || again.version != *offered) return failed;
  if (!state.source->install()) return failed;
  state.installed.exchange(true);
  return "installed";
}

desktop::Reply restart_for_update(desktop::App& app) {
  if (!app.state<UpdateState>().installed.load()) {
    return desktop::Reply::error(std::string(no_update_installed_text));
  }
  if (!app.request_restart()) app.exit_now(0, desktop::AfterExit::Relaunch);
  return desktop::Reply::null();
}

}  // namespace quillmar::shell::updates
