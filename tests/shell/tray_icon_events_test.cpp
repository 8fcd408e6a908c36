// Left clicks on the tray icon: the press snapshot, the anchor stored at the release, the toggle.
#include "shell/popover/tray_icon_events.h"

#include <gtest/gtest.h>

#include "shell/popover/show_popover.h"
#include "shell_fixture.h"

namespace quillmar::testing {
namespace {

using namespace std::chrono_literals;
using desktop::ScreenRect;

// Tests start with one scale-2 monitor. The pointer at (1520, 20) lies inside the icon, which
// spans 1500 to 1544 across and 0 to 48 down in physical pixels.
class TrayClicks : public ShellFixture {
 protected:
  void SetUp() override {
    ShellFixture::SetUp();
    set_monitors({built_in_retina()});
  }
  const desktop::PhysicalPoint at{1520, 20};
  const desktop::TrayIconRect icon = physical_rect(1500, 0, 44, 48);
  // A focus loss hides a popover that is shown, as a click elsewhere would.
  void blur() { desk().window_event(desktop::WindowEventKind::Unfocused); }
};

TEST_F(TrayClicks, ClickOnAHiddenPopoverShowsItUnderTheIcon) {
  click(at, icon);
  // The popover is centred under the icon: the icon's middle is 1500 + 22 = 1522, half the
  // popover's width is 414 physical pixels, and (1522 - 414) / 2 gives 554.
  EXPECT_TRUE(visible());
  EXPECT_EQ(take_lines(), (std::vector<std::string>{position_line(554, 45), size_line(414, 480),
                                                    show_line, shown_event, focus_line}));
  EXPECT_EQ(popover_data().anchor, (ScreenRect{1500, 0, 44, 48}));
  EXPECT_FALSE(popover_data().open_at_press);
}

TEST_F(TrayClicks, ClickOnAShownPopoverHidesIt) {
  click(at, icon);
  desk().advance(1s);
  take_lines();
  click(at, icon);
  EXPECT_FALSE(visible());
  EXPECT_EQ(take_lines(), (std::vector<std::string>{hide_line, hidden_event, app_hide_line}));
}

TEST_F(TrayClicks, AFocusLossDuringTheClickLeavesItHidden) {
  click(at, icon);
  desk().advance(1s);
  // The press records that the popover is open. The focus loss then hides it, and the release goes
  // by the record, so it does not show the popover again.
  press(at, icon);
  blur();  // the click on the tray took the focus
  ASSERT_FALSE(visible());
  take_lines();
  release(at, icon);
  EXPECT_FALSE(visible());
  EXPECT_TRUE(take_lines().empty());
}

TEST_F(TrayClicks, APressSoonAfterAFocusLossHideCountsAsOpen) {
  struct Case {
    std::chrono::milliseconds after_hide;
    bool shown;
  };
  // The limit is exclusive: 249 ms after the hide the press still counts as made on an open
  // popover and leaves it hidden, while at 250 ms it shows it.
  for (auto c : {Case{249ms, false}, Case{250ms, true}}) {
    SCOPED_TRACE(c.after_hide.count());
    click(at, icon);
    desk().advance(1s);
    blur();
    ASSERT_FALSE(visible());
    desk().advance(c.after_hide);
    click(at, icon);
    EXPECT_EQ(visible(), c.shown);
    ASSERT_TRUE(shell::popover::dismiss_popover(desk()).ok());
    // A full second between cases keeps the hide of one from counting as recent in the next.
    desk().advance(1s);
  }
}

TEST_F(TrayClicks, IsPopoverOpen) {
  EXPECT_FALSE(*shell::popover::is_popover_open(desk()));
  click(at, icon);
  EXPECT_TRUE(*shell::popover::is_popover_open(desk()));
  desk().advance(1s);
  blur();
  desk().advance(249ms);
  EXPECT_TRUE(*shell::popover::is_popover_open(desk()));
  // Brings the time since the hide from 249 to exactly 250 ms.
  desk().advance(1ms);
  EXPECT_FALSE(*shell::popover::is_popover_open(desk()));
  // The hide now lies 9.75 s ahead of the clock, so the elapsed time is negative and thus under
  // the limit.
  move_clock(-10s);  // a clock that reads earlier than the hide: still recently hidden
  EXPECT_TRUE(*shell::popover::is_popover_open(desk()));
  desk().popover()->fail("is_visible");
  // A failed query is passed on as an error and not reported as closed.
  EXPECT_FALSE(shell::popover::is_popover_open(desk()).ok());
}

TEST_F(TrayClicks, AReleaseWithoutAPressTakesTheStateAtTheRelease) {
  // With no record from a press, the release looks at the popover itself: hidden the first time,
  // shown the second.
  release(at, icon);
  EXPECT_TRUE(visible());
  desk().advance(1s);
  release(at, icon);
  EXPECT_FALSE(visible());
}

TEST_F(TrayClicks, TheAnchor) {
  struct Case {
    const char* name;
    desktop::TrayIconRect rect;
    ScreenRect anchor;
  };
  // A logical rectangle is multiplied by the scale of the pointer's monitor: 750, 22 and 24 become
  // 1500, 44 and 48. A rectangle that is empty or centred off the monitors is replaced by one that
  // starts a pixel left of and above the pointer, at (1519, 19).
  const Case cases[] = {
      {"the icon's rectangle", icon, {1500, 0, 44, 48}},
      {"a logical rectangle doubled on the scale-2 monitor",
       {true, 750, 0, 22, 24},
       {1500, 0, 44, 48}},
      {"no rectangle: 2 by 2 around the pointer", physical_rect(0, 0, 0, 0), {1519, 19, 2, 2}},
      {"zero width", physical_rect(1500, 0, 0, 48), {1519, 19, 2, 2}},
      {"centre on no monitor", physical_rect(-100, -100, 44, 48), {1519, 19, 2, 2}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    click(at, c.rect);
    EXPECT_EQ(popover_data().anchor, c.anchor);
    ASSERT_TRUE(shell::popover::dismiss_popover(desk()).ok());
    desk().advance(1s);
  }
}

TEST_F(TrayClicks, APointerOnNoMonitorTakesALogicalRectangleAtScale1) {
  // No monitor contains (-50, -50), so there is no scale to read and the rectangle is taken over
  // unchanged.
  click({-50, -50}, {true, 750, 0, 22, 24});
  EXPECT_EQ(popover_data().anchor, (ScreenRect{750, 0, 22, 24}));
}

TEST_F(TrayClicks, LaterPlacementsUseTheLastClickNotTheIconsCurrentPlace) {
  click(at, physical_rect(1000, 0, 44, 48));
  ASSERT_TRUE(shell::popover::dismiss_popover(desk()).ok());
  // The icon's current place would give 554 as in the first test; the stored click, centred at
  // 1000 + 22, must win.
  desk().fake_tray().set_rect(icon);
  take_lines();
  ASSERT_TRUE(shell::popover::show_popover(desk()).ok());
  EXPECT_EQ(take_lines().front(), position_line(304, 45));  // (1022 - 414) / 2
}

TEST_F(TrayClicks, OtherButtonsDoubleClicksAndMovesChangeNothing) {
  // A left release that would toggle the popover. Each of the eight events made from it changes
  // only the button and state or only the kind, so nothing else can be why it is ignored.
  auto event = left_click(desktop::ButtonState::Up, at, icon);
  std::vector<desktop::TrayIconEvent> ignored;
  for (auto button : {desktop::MouseButton::Right, desktop::MouseButton::Middle}) {
    for (auto state : {desktop::ButtonState::Down, desktop::ButtonState::Up}) {
      auto e = event;
      e.button = button;
      e.state = state;
      ignored.push_back(e);
    }
  }
  for (auto kind : {desktop::TrayIconEvent::Kind::DoubleClick, desktop::TrayIconEvent::Kind::Enter,
                    desktop::TrayIconEvent::Kind::Move, desktop::TrayIconEvent::Kind::Leave}) {
    auto e = event;
    e.kind = kind;
    ignored.push_back(e);
  }
  auto calls = desk().calls().size();
  for (const auto& e : ignored) ASSERT_TRUE(desk().tray_event(e));
  EXPECT_EQ(desk().calls().size(), calls);
  EXPECT_FALSE(popover_data().anchor);
  EXPECT_FALSE(popover_data().open_at_press);
}

TEST_F(TrayClicks, AFailedVisibilityQueryStopsTheToggleButKeepsTheAnchor) {
  // Both the press and the release fail to read the visibility. The anchor survives because
  // storing it does not depend on that query.
  desk().popover()->fail("is_visible");
  click(at, icon);
  desk().popover()->clear_failures();
  EXPECT_FALSE(visible());
  EXPECT_FALSE(popover_data().open_at_press);
  EXPECT_EQ(popover_data().anchor, (ScreenRect{1500, 0, 44, 48}));
}

TEST_F(TrayClicks, AFailedMonitorQueryAtTheReleaseFallsBackToScale1AndThePointer) {
  // This query finds the pointer's monitor and its scale; without it the logical 750 is not
  // doubled.
  desk().fake_monitors().fail("at_point");
  click(at, {true, 750, 0, 22, 24});
  EXPECT_EQ(popover_data().anchor, (ScreenRect{750, 0, 22, 24}));
  desk().fake_monitors().clear_failures();
  ASSERT_TRUE(shell::popover::dismiss_popover(desk()).ok());
  desk().advance(1s);
  // Without the list of monitors the icon's centre cannot be placed on one, so even a good
  // rectangle gives way to the pointer.
  desk().fake_monitors().fail("all");
  click(at, icon);
  desk().fake_monitors().clear_failures();
  EXPECT_EQ(popover_data().anchor, (ScreenRect{1519, 19, 2, 2}));
}

}  // namespace
}  // namespace quillmar::testing
