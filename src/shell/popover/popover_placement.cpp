/*
 * Works out where the popover window goes and moves it there. place_popover copies the anchor and
 * the preferred size out of PopoverState, looks for an anchor itself if no click has stored one,
 * picks the monitor under the anchor's centre and lets compute_placement do the arithmetic in
 * physical pixels. The result is stored only after both window calls succeed, so a failed attempt
 * keeps the previous last_placement. The state lock is not held during the monitor, tray and
 * window calls.
 */
#include "shell/popover/popover_placement.h"

#include <cmath>
#include <string>

#include "shell/popover/show_popover.h"

namespace quillmar::shell::popover {

namespace {

constexpr double margin_logical = 8.0;

using MaybeMonitor = std::optional<desktop::Monitor>;

// The anchor before any click: the icon's own rectangle when it lies on a monitor, else the
// primary monitor's top-right pixel. None: no primary monitor to fall back on.
Result<std::optional<desktop::ScreenRect>> anchor_before_any_click(desktop::App& app) {
  auto icon = app.tray().icon_rect(std::string(tray_icon_id));
  // Both paths need the primary monitor: its scale for the icon, its corner as the fallback.
  auto primary = app.monitors().primary();
  if (!primary) return error(primary.error());
  // A failed icon query is no error here: like a missing rectangle, it leads to the corner
  // fallback.
  if (icon && icon->has_value()) {
    // With no primary monitor the icon's values are taken unscaled, and the icon can still serve
    // as the anchor.
    double scale = primary->has_value() ? (*primary)->scale_factor : 1.0;
    auto converted = to_physical(**icon, scale);
    auto monitors = list_monitor_rects(app);
    if (!monitors) return error(monitors.error());
    if (find_monitor_for_rect(converted, *monitors)) {
      return std::optional<desktop::ScreenRect>(converted);
    }
  }
  if (!primary->has_value()) return std::optional<desktop::ScreenRect>();
  // The right edge is exclusive, hence the minus one: a monitor at 0 with width 1920 gives x 1919,
  // and the centre of that pixel, 1919.5, is still inside.
  const auto& bounds = (*primary)->bounds;
  return std::optional<desktop::ScreenRect>(
      desktop::ScreenRect{bounds.x + bounds.width - 1, bounds.y, 1, 1});
}

}  // namespace

bool rect_contains(const desktop::ScreenRect& rect, double px, double py) {
  // With monitors from 0 to 1920 and from 1920 to 3840 side by side, x 1920 belongs to the second
  // alone, so neighbours never both claim a point.
  return rect.x <= px && px < rect.x + rect.width && rect.y <= py && py < rect.y + rect.height;
}

std::optional<std::size_t> find_monitor_for_rect(const desktop::ScreenRect& rect,
                                                 const std::vector<desktop::ScreenRect>& monitors) {
  // Written so that NaN sizes count as no area too.
  if (!(rect.width > 0) || !(rect.height > 0)) return std::nullopt;
  double cx = rect.x + rect.width * 0.5;
  double cy = rect.y + rect.height * 0.5;
  for (std::size_t i = 0; i < monitors.size(); ++i) {
    if (rect_contains(monitors[i], cx, cy)) return i;
  }
  return std::nullopt;
}

Result<std::vector<desktop::ScreenRect>> list_monitor_rects(desktop::App& app) {
  auto monitors = app.monitors().all();
  if (!monitors) return error(monitors.error());
  std::vector<desktop::ScreenRect> rects;
  rects.reserve(monitors->size());
  for (const auto& monitor : *monitors) rects.push_back(monitor.bounds);
  return rects;
}

desktop::ScreenRect to_physical(const desktop::TrayIconRect& rect, double scale) {
  double factor = rect.logical ? scale : 1.0;
  return {rect.x * factor, rect.y * factor, rect.width * factor, rect.height * factor};
}

PopoverPlacement compute_placement(const desktop::ScreenRect& anchor,
                                   const desktop::Monitor& monitor, double preferred_width,
                                   double preferred_height) {
  const double s = monitor.scale_factor;
  const auto& w = monitor.work_area;
  const double m = margin_logical * s;
  // fmin and fmax ignore a NaN operand, as the size rule wants.
  double width = std::fmax(std::fmin(preferred_width * s, w.width - 2 * m), 0.0);
  // The outer fmax stops a negative size: a work area 10 high at scale 1 leaves 10 - 16 = -6,
  // which becomes 0.
  double height = std::fmax(std::fmin(preferred_height * s, w.height - 2 * m), 0.0);
  // Centred under the anchor, then clamped. At scale 2 in a work area from 0 to 1000, the margin
  // is 16 and a preferred width of 414 becomes 828; an anchor centred at 900 asks for x 486, and
  // the clamp brings it to 1000 - 16 - 828 = 156.
  double x = anchor.x + anchor.width * 0.5 - width * 0.5;
  // One margin inside both sides; in a work area too narrow for that the left bound wins.
  x = std::fmax(std::fmin(x, w.x + w.width - m - width), w.x + m);
  // Taken from the work area and not from the anchor, so the popover sits one margin below the top
  // edge wherever the icon is.
  double y = w.y + m;

  PopoverPlacement placement;
  placement.anchor = anchor;
  placement.monitor = monitor.bounds;
  placement.work_area = w;
  placement.scale_factor = s;
  placement.requested_width = preferred_width;
  placement.requested_height = preferred_height;
  placement.x = x;
  placement.y = y;
  placement.width = width;
  placement.height = height;
  return placement;
}

Result<std::optional<PopoverPlacement>> place_popover(desktop::App& app) {
  auto& state = app.state<PopoverState>();
  std::optional<desktop::ScreenRect> stored_anchor;
  double preferred_width, preferred_height;
  {
    auto popover = state.lock();
    stored_anchor = popover->anchor;
    preferred_width = popover->preferred_width;
    preferred_height = popover->preferred_height;
  }

  desktop::ScreenRect anchor;
  if (stored_anchor) {
    anchor = *stored_anchor;
  } else {
    auto found = anchor_before_any_click(app);
    if (!found) return error(found.error());
    if (!found->has_value()) return std::optional<PopoverPlacement>();
    anchor = **found;
  }

  auto monitors = app.monitors().all();
  if (!monitors) return error(monitors.error());
  MaybeMonitor chosen;
  // The centre rule of find_monitor_for_rect without its area test, so an anchor of no size still
  // picks the monitor that holds its point.
  double cx = anchor.x + anchor.width * 0.5;
  double cy = anchor.y + anchor.height * 0.5;
  for (const auto& monitor : *monitors) {
    if (rect_contains(monitor.bounds, cx, cy)) {
      chosen = monitor;
      break;
    }
  }
  // Asked even when a monitor was found: its failure still ends the placement.
  auto primary = app.monitors().primary();
  if (!primary) return error(primary.error());
  // A stored anchor can lie on no present monitor, for example after one was unplugged; the
  // primary monitor then takes over and x is clamped to its work area.
  if (!chosen) chosen = *primary;
  if (!chosen) return std::optional<PopoverPlacement>();

  auto placement = compute_placement(anchor, *chosen, preferred_width, preferred_height);
  auto window = app.window(popover_label);
  if (!window) return error(window.error());
  // The window setters take logical values, so the physical frame is divided by the same scale
  // that compute_placement multiplied by.
  const double s = placement.scale_factor;
  if (auto moved = (*window)->set_logical_position(placement.x / s, placement.y / s); !moved) {
    return error(moved.error());
  }
  if (auto sized = (*window)->set_logical_size(placement.width / s, placement.height / s); !sized) {
    return error(sized.error());
  }

  state.lock()->last_placement = placement;
  return std::optional<PopoverPlacement>(placement);
}

}  // namespace quillmar::shell::popover
