/*
 * Turns "updateInstaller" controls into the answers the fake updater gives. Each line sets either
 * the check answer or the install answer; anything not recognised ends in the usage error and
 * leaves the installer unchanged.
 */
#include "update_controls.h"

namespace quillmar::driver {

namespace {

constexpr const char* usage =
    R"(updateInstaller needs {"check":{"available":VERSION}}, {"check":"up_to_date"}, )"
    R"({"check":"failed"}, {"install":"ok"} or {"install":"failed"})";

// Extra keys are refused: {"available":"1.0.2","x":1} gets the usage error.
bool is_available(const nlohmann::json& check) {
  return check.is_object() && check.size() == 1 && check.contains("available") &&
         check["available"].is_string();
}

}  // namespace

std::optional<std::string> apply_update_control(testing::FakeDesktop& desktop,
                                                const std::string& key,
                                                const nlohmann::json& value) {
  if (key != "updateInstaller") return std::nullopt;
  auto& installer = desktop.fake_updater();
  // The one-key rule keeps a line from naming both answers and having one of them ignored.
  if (!value.is_object() || value.size() != 1) return nlohmann::json{{"driverError", usage}}.dump();
  if (value.contains("check")) {
    const auto& check = value["check"];
    if (is_available(check)) {
      installer.answer_checks_available(check["available"].get<std::string>());
      return "";
    }
    if (check == "up_to_date") {
      installer.answer_checks_up_to_date();
      return "";
    }
    if (check == "failed") {
      installer.answer_checks_failed();
      return "";
    }
  } else if (value.contains("install")) {
    const auto& install = value["install"];
    if (install == "ok" || install == "failed") {
      // The word is already checked, so false here can only mean "failed", not a misspelling.
      installer.answer_installs(install == "ok");
      return "";
    }
  }
  return nlohmann::json{{"driverError", usage}}.dump();
}

}  // namespace quillmar::driver
