// The two primitives every global shortcut of the program goes through, and the one handler
// bound to each: the main shortcut toggles the popover, a favourite's rolls that favourite.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "desktop/app.h"
#include "desktop/global_shortcuts.h"

namespace quillmar::shell::shortcut {

enum class RegisterOutcome { registered, refused, unparsable };

// Registers the trimmed text with handle_global_shortcut capturing `favorite_id` (none: the
// main shortcut). Refused when this program holds the key already (the registry) or another
// one does (the system).
RegisterOutcome register_global_shortcut(desktop::App& app, std::string_view accelerator,
                                         std::optional<std::string> favorite_id);

// Unregisters the trimmed text and drops its handler; every failure is ignored.
void unregister_global_shortcut(desktop::App& app, std::string_view accelerator);

// Only a press acts. A favourite's shortcut hands the favourite to the page as a pending roll;
// the main one shows a hidden popover and hides a visible one.
void handle_global_shortcut(const std::optional<std::string>& favorite_id, desktop::App& app,
                            desktop::ShortcutEvent event);

}  // namespace quillmar::shell::shortcut
