// Left clicks on the tray icon toggle the popover and tell the placement where the icon is.
#pragma once

#include <cstdint>

#include "base/result.h"
#include "desktop/app.h"
#include "desktop/tray.h"

namespace quillmar::shell::popover {

// A press this soon after a focus loss hid the popover is the click that caused the loss:
// it counts as a click on an open popover, so the release does not show it again.
inline constexpr std::int64_t recently_hidden_ms = 250;

// Visible, or hidden by a focus loss less than 250 ms ago.
Result<bool> is_popover_open(desktop::App& app);

// The tray icon's pointer events (main thread): the press notes whether the popover was open,
// the release stores the anchor and shows or hides the popover.
void handle_tray_icon_event(desktop::App& app, const desktop::TrayIconEvent& event);

}  // namespace quillmar::shell::popover
