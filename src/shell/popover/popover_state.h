// What the popover remembers between events: anchor, show/hide instants, placement, size.
#pragma once

#include <optional>
#include <string_view>

#include "base/guarded.h"
#include "desktop/clock.h"
#include "desktop/geometry.h"

namespace quillmar::shell::popover {

// One completed placement: anchor, monitor bounds and work area and scale (physical pixels),
// the preferred size that was asked for (logical) and the window's position and size (physical).
struct PopoverPlacement {
  desktop::ScreenRect anchor;
  desktop::ScreenRect monitor;
  desktop::ScreenRect work_area;
  double scale_factor = 1.0;
  double requested_width = 0;
  double requested_height = 0;
  double x = 0;
  double y = 0;
  double width = 0;
  double height = 0;
};

struct PopoverData {
  std::optional<desktop::ScreenRect> anchor;
  std::optional<desktop::Instant> shown_at;
  std::optional<desktop::Instant> blur_hidden_at;
  std::optional<PopoverPlacement> last_placement;
  double preferred_width = 414;
  double preferred_height = 480;
  std::optional<bool> open_at_press;  // none: no button-down seen since the last release
  // Performance mode: the start-up hook shows the popover and focus loss leaves it up.
  bool ignore_focus_loss = false;
};

// Locked alone and briefly; the order of all state locks is in shell/state_lock_order.h.
struct PopoverState : Guarded<PopoverData> {
  static constexpr std::string_view state_name = "quillmar_lib::shell::popover::PopoverState";
};

}  // namespace quillmar::shell::popover
