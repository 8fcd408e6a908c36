// The start-up hook: turns the built application into the running tray program.
#pragma once

#include "base/result.h"
#include "desktop/app.h"
#include "shell/updates/updater_config.h"

namespace quillmar::app {

Status setup_app(desktop::App& app, const shell::updates::UpdaterConfig& config);

}  // namespace quillmar::app
