// The update commands the interface checks, installs and restarts with.
#pragma once

#include <string>
#include <string_view>

#include "desktop/app.h"
#include "desktop/command.h"
#include "shell/updates/update_source.h"

namespace quillmar::shell::updates {

inline constexpr std::string_view no_update_installed_text = "no_update_installed";

// {"kind":"available","version":V}, {"kind":"up_to_date"}, {"kind":"failed"} or
// {"kind":"not_supported"} (without a source).
std::string update_check_result_json(const CheckOutcome* outcome);

// Blocking: runs a check, makes its outcome the offered version and records the check's time in
// the settings whatever the outcome (not without a source). Answers the result's JSON.
std::string check_for_update(desktop::App& app);

// Blocking: re-checks, and installs only when the same version is still offered, byte for byte.
// "installed" or "failed".
std::string_view install_update(desktop::App& app);

// Main thread. "no_update_installed" before a successful install; else the shell restarts the
// program, at once when its loop cannot take the request (there is then nothing to answer).
desktop::Reply restart_for_update(desktop::App& app);

}  // namespace quillmar::shell::updates
