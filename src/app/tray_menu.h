// The tray icon and its menu: Open, Settings, Diagnostics, Quit.
#pragma once

#include <string>
#include <string_view>

#include "base/result.h"
#include "desktop/app.h"
#include "desktop/tray.h"

namespace quillmar::app {

inline constexpr std::string_view tray_tooltip = "Quillmar";

// Identifier, picture, tooltip, the four items in order, no menu on a left click, and the
// click and menu handlers.
desktop::TraySpec tray_spec(desktop::App& app);

// Builds the icon; the shell keeps it for the rest of the run.
Status build_tray(desktop::App& app);

// A menu item's id, compared byte for byte; unknown ids do nothing.
void handle_tray_menu_event(desktop::App& app, const std::string& item_id);

// Shows the popover, then sends navigate with the page name, so the page learns that it is
// visible before it is told where to go.
void navigate_to(desktop::App& app, std::string_view page);

}  // namespace quillmar::app
