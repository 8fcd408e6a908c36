// Where the popover goes: under the tray icon, inside the work area of the monitor that holds
// it, at the size the interface asked for.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "base/result.h"
#include "desktop/app.h"
#include "desktop/geometry.h"
#include "desktop/tray.h"
#include "shell/popover/popover_state.h"

namespace quillmar::shell::popover {

// The tray icon the placement asks for its rectangle before the first click.
inline constexpr std::string_view tray_icon_id = "quillmar";

// Half-open: x <= px < x + width and y <= py < y + height.
bool rect_contains(const desktop::ScreenRect& rect, double px, double py);

// Index of the first monitor rectangle holding the centre of `rect`; none for a rectangle
// with no area.
std::optional<std::size_t> find_monitor_for_rect(const desktop::ScreenRect& rect,
                                                 const std::vector<desktop::ScreenRect>& monitors);

// The bounds of every monitor, in the shell's order.
Result<std::vector<desktop::ScreenRect>> list_monitor_rects(desktop::App& app);

// An icon rectangle in physical pixels: logical values are multiplied by `scale`.
desktop::ScreenRect to_physical(const desktop::TrayIconRect& rect, double scale);

// The window's frame (physical) for an anchor, a monitor and a preferred size (logical).
PopoverPlacement compute_placement(const desktop::ScreenRect& anchor,
                                   const desktop::Monitor& monitor, double preferred_width,
                                   double preferred_height);

// Places the popover and remembers the result. None: no monitor to place it on, the window
// was left alone.
Result<std::optional<PopoverPlacement>> place_popover(desktop::App& app);

}  // namespace quillmar::shell::popover
