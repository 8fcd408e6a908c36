/*
 * Describes the tray icon and carries out its menu. The ids given to the menu are the strings
 * handle_tray_menu_event compares, so both places must change together. The settings and
 * diagnostics ids also serve as the page names sent to the popover.
 */
#include "app/tray_menu.h"

#include <nlohmann/json.hpp>

#include "app/exit_app.h"
#include "shell/popover/popover_placement.h"
#include "shell/popover/show_popover.h"
#include "shell/popover/tray_icon_events.h"
#include "tray_icon_png.h"

namespace quillmar::app {

desktop::TraySpec tray_spec(desktop::App& app) {
  desktop::TraySpec spec;
  spec.id = std::string(shell::popover::tray_icon_id);
  spec.tooltip = std::string(tray_tooltip);
  spec.png.assign(tray_icon_png.begin(), tray_icon_png.end());
  spec.menu = {{"open", "Open", true},
               {"settings", "Settings", true},
               {"diagnostics", "Diagnostics", true},
               {"quit", "Quit", true}};
  spec.menu_on_left_click = false;
  // Both handlers keep a reference to the application, so it must outlive the tray that holds
  // them.
  spec.on_menu = [&app](const std::string& item_id) { handle_tray_menu_event(app, item_id); };
  spec.on_icon = [&app](const desktop::TrayIconEvent& event) {
    shell::popover::handle_tray_icon_event(app, event);
  };
  return spec;
}

Status build_tray(desktop::App& app) { return app.tray().build(tray_spec(app)); }

void handle_tray_menu_event(desktop::App& app, const std::string& item_id) {
  if (item_id == "open") {
    (void)shell::popover::show_popover(app);
  } else if (item_id == "settings" || item_id == "diagnostics") {
    navigate_to(app, item_id);
  } else if (item_id == "quit") {
    exit_app(app, 0);
  }
}

// Both results are dropped, so the event is sent even when the popover could not be shown. The
// page name travels as JSON text: settings is sent with its quotes, as "settings".
void navigate_to(desktop::App& app, std::string_view page) {
  (void)shell::popover::show_popover(app);
  (void)app.emit(shell::popover::popover_label, "navigate",
                 nlohmann::json(std::string(page)).dump());
}

}  // namespace quillmar::app
