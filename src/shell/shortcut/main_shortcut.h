// The main global shortcut, which shows and hides the popover: making a text the main
// shortcut, and reading what is registered now.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "desktop/app.h"
#include "shell/shortcut/shortcut_state.h"
#include "shell/shortcut/shortcut_status.h"

namespace quillmar::shell::shortcut {

// Uses the text as given (set_shortcut has trimmed it). A refused or unparsable change keeps
// the previous shortcut registered; the status is stored either way. After a success (also
// "the same key again") the favourite shortcuts are synchronised against the new main one and
// favorite-shortcuts-unavailable is emitted.
ShortcutStatus set_main_shortcut(desktop::App& app, std::string_view accelerator);

// A copy of the registered text, taken under the ShortcutState lock.
std::optional<std::string> get_main_accelerator(desktop::App& app);

ShortcutState& get_shortcut_state(desktop::App& app);

// A copy of the last status, taken under the lock.
ShortcutStatus get_shortcut_status(desktop::App& app);

}  // namespace quillmar::shell::shortcut
