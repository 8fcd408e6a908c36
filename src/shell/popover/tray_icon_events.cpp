/*
 * Turns left clicks on the tray icon into showing or hiding the popover. The press only records
 * whether the popover was open, because the click itself can take the focus away and hide it
 * before the release. The release takes that record out of PopoverState, compares it with the
 * window's present state and acts; clearing it there keeps it from deciding a later click.
 */
#include "shell/popover/tray_icon_events.h"

#include <optional>
#include <vector>

#include "shell/popover/popover_placement.h"
#include "shell/popover/popover_state.h"
#include "shell/popover/show_popover.h"

namespace quillmar::shell::popover {

namespace {

// The icon's rectangle when it is usable, else the 2 by 2 square around the pointer.
desktop::ScreenRect click_anchor(desktop::App& app, const desktop::TrayIconEvent& event) {
  double scale = 1.0;
  if (auto monitor = app.monitors().at_point(event.position); monitor && monitor->has_value()) {
    scale = (*monitor)->scale_factor;
  }
  auto rect = to_physical(event.rect, scale);
  auto monitors = list_monitor_rects(app);
  // A failed listing leaves no monitor to match, so the pointer square is used.
  auto rects = monitors ? *monitors : std::vector<desktop::ScreenRect>();
  if (find_monitor_for_rect(rect, rects)) return rect;
  return {event.position.x - 1, event.position.y - 1, 2, 2};
}

void button_down(desktop::App& app) {
  auto open = is_popover_open(app);
  // On failure nothing is recorded, and a release that finds no record asks for the state itself.
  if (!open) return;
  app.state<PopoverState>().lock()->open_at_press = *open;
}

void button_up(desktop::App& app, const desktop::TrayIconEvent& event) {
  auto anchor = click_anchor(app, event);
  std::optional<bool> open_at_press;
  {
    auto popover = app.state<PopoverState>().lock();
    // Stored before show_popover runs, because place_popover reads the anchor from this state.
    popover->anchor = anchor;
    open_at_press = popover->open_at_press;
    popover->open_at_press.reset();
  }
  if (!open_at_press) {
    // No press seen since the last release: take the state now.
    auto open = is_popover_open(app);
    if (!open) return;
    open_at_press = *open;
  }
  auto window = app.window(popover_label);
  if (!window) return;
  auto visible = (*window)->is_visible();
  if (!visible) return;
  if (!*open_at_press) {
    (void)show_popover(app);
  } else if (*visible) {
    (void)dismiss_popover(app);
  }
  // Open at the press and hidden now: a focus loss hid it during the click; leave it hidden.
}

}  // namespace

Result<bool> is_popover_open(desktop::App& app) {
  auto window = app.window(popover_label);
  if (!window) return error(window.error());
  auto visible = (*window)->is_visible();
  if (!visible) return error(visible.error());
  auto now = app.clock().monotonic_now();
  bool recently_hidden;
  {
    auto popover = app.state<PopoverState>().lock();
    // After a focus loss hid the popover at 1000 ms, a press at 1249 ms still counts as open and
    // one at 1250 ms does not. A clock that reads earlier than the hiding counts as recent.
    recently_hidden =
        popover->blur_hidden_at &&
        (now < *popover->blur_hidden_at ||
         desktop::whole_ms_between(*popover->blur_hidden_at, now) < recently_hidden_ms);
  }
  return *visible || recently_hidden;
}

void handle_tray_icon_event(desktop::App& app, const desktop::TrayIconEvent& event) {
  if (event.kind != desktop::TrayIconEvent::Kind::Click) return;
  if (event.button != desktop::MouseButton::Left) return;
  if (event.state == desktop::ButtonState::Down) {
    button_down(app);
  } else {
    button_up(app, event);
  }
}

}  // namespace quillmar::shell::popover
