// The shell suites' fixture: the started backend with its printed lines collected (window
// operations and events, as the driver shows them), and helpers for monitors and tray clicks.
#pragma once

#include <chrono>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "desktop/tray.h"
#include "shell/picker/picker_state.h"
#include "shell/popover/popover_state.h"
#include "test_app.h"

namespace quillmar::testing {

// The name stays empty. Both rectangles are in desktop-wide physical pixels, so the work area
// carries the monitor's own offset.
inline desktop::Monitor monitor(desktop::ScreenRect bounds, desktop::ScreenRect work_area,
                                double scale, bool primary) {
  return {"", bounds, work_area, scale, primary};
}

// A high-density laptop screen: 3024 x 1964 physical pixels at scale 2, its menu bar 74 high.
inline desktop::Monitor built_in_retina() {
  return monitor({0, 0, 3024, 1964}, {0, 74, 3024, 1890}, 2.0, true);
}

// The leading false marks the rectangle as physical; true would have it scaled by the primary
// monitor.
inline desktop::TrayIconRect physical_rect(double x, double y, double width, double height) {
  return {false, x, y, width, height};
}

inline desktop::TrayIconEvent left_click(desktop::ButtonState state, desktop::PhysicalPoint at,
                                         desktop::TrayIconRect rect) {
  desktop::TrayIconEvent event;
  event.kind = desktop::TrayIconEvent::Kind::Click;
  event.button = desktop::MouseButton::Left;
  event.state = state;
  event.position = at;
  event.rect = rect;
  event.icon_id = "quillmar";
  return event;
}

// Every test gets its own started backend, because googletest builds a new fixture object per
// test.
class ShellFixture : public ::testing::Test {
 protected:
  std::vector<std::string> take_lines() { return app_.take_lines(); }

  void set_monitors(std::vector<desktop::Monitor> monitors) {
    app_->fake_monitors().set(std::move(monitors));
  }

  // A whole click, press then release at one spot. The two halves are also separate helpers, so
  // that a test can act in between.
  void click(desktop::PhysicalPoint at, desktop::TrayIconRect rect) {
    press(at, rect);
    release(at, rect);
  }
  void press(desktop::PhysicalPoint at, desktop::TrayIconRect rect) {
    // A fatal assertion in a helper returns from the helper alone; the test carries on with the
    // failure recorded.
    ASSERT_TRUE(app_->tray_event(left_click(desktop::ButtonState::Down, at, rect)));
  }
  void release(desktop::PhysicalPoint at, desktop::TrayIconRect rect) {
    ASSERT_TRUE(app_->tray_event(left_click(desktop::ButtonState::Up, at, rect)));
  }

  bool visible() { return *app_->popover()->is_visible(); }
  // Returns a copy taken under the lock, which is released as the call returns. The caller holds
  // no lock, but must call again to see later changes.
  shell::popover::PopoverData popover_data() {
    return *app_->state<shell::popover::PopoverState>().lock();
  }
  shell::picker::PickerData picker_data() {
    return *app_->state<shell::picker::PickerState>().lock();
  }
  // Moves the clock without running the timers that came due.
  void move_clock(std::chrono::milliseconds by) { app_->fake_clock().advance(by); }

  FakeDesktop& desk() { return app_.desktop(); }

  TestApp app_ = TestApp::started({.collect_lines = true});
};

// ordered_json keeps the keys in the order written, so the text can be compared as a whole with
// the printed line. Doubles keep a fraction: 1498 is written as 1498.0.
inline std::string position_line(double x, double y) {
  return nlohmann::ordered_json{{"window", "position"}, {"x", x}, {"y", y}}.dump();
}
inline std::string size_line(double width, double height) {
  return nlohmann::ordered_json{{"window", "size"}, {"width", width}, {"height", height}}.dump();
}
inline const std::string show_line = R"({"window":"show"})";
inline const std::string hide_line = R"({"window":"hide"})";
inline const std::string focus_line = R"({"window":"focus"})";
inline const std::string app_hide_line = R"({"app":"hide"})";
inline const std::string shown_event = R"({"event":"popover-visibility","payload":true})";
inline const std::string hidden_event = R"({"event":"popover-visibility","payload":false})";

}  // namespace quillmar::testing
