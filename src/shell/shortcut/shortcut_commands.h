// The interface's commands for the main shortcut. The interface persists a registered text
// itself (save_shortcut); these only register and report.
#pragma once

#include <string_view>

#include "desktop/app.h"
#include "desktop/command.h"

namespace quillmar::shell::shortcut {

// Trims the text and makes it the main shortcut; replies the status.
desktop::Reply set_shortcut(desktop::App& app, std::string_view accelerator);

// The status of the last change.
desktop::Reply shortcut_status(desktop::App& app);

}  // namespace quillmar::shell::shortcut
