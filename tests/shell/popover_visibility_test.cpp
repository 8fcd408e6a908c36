// Showing and hiding the popover, focus-loss hiding, and the popover commands.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "app/run.h"
#include "shell/popover/popover_commands.h"
#include "shell/popover/popover_window_events.h"
#include "shell/popover/show_popover.h"
#include "shell_fixture.h"

namespace quillmar::testing {
namespace {

using namespace std::chrono_literals;
using shell::popover::dismiss_popover;
using shell::popover::show_popover;

// Starts each test on one primary monitor at scale 1. A window of the default 414 by 480 then
// lands at the right bound, x = 1920 - 8 - 414 = 1498, and at y = 25 + 8 = 33, the numbers the
// expected lines use.
class Visibility : public ShellFixture {
 protected:
  void SetUp() override {
    ShellFixture::SetUp();
    set_monitors({monitor({0, 0, 1920, 1080}, {0, 25, 1920, 1055}, 1.0, true)});
  }
  void blur() { desk().window_event(desktop::WindowEventKind::Unfocused); }
  void focus() { desk().window_event(desktop::WindowEventKind::Focused); }
  // Writes the picker state directly, with no dialog involved: a set opened_at marks the period as
  // running, and is_color selects which period it is.
  void open_picker(bool color) {
    auto picker = desk().state<shell::picker::PickerState>().lock();
    picker->opened_at = desk().clock().monotonic_now();
    picker->blurred = false;
    picker->is_color = color;
  }
};

// The window is placed before it is shown, so it does not appear at its old position, and the
// event goes out before the focus call, so it is sent even if focusing is refused.
TEST_F(Visibility, ShowPlacesShowsAnnouncesThenFocuses) {
  ASSERT_TRUE(show_popover(desk()).ok());
  EXPECT_EQ(take_lines(), (std::vector<std::string>{position_line(1498, 33), size_line(414, 480),
                                                    show_line, shown_event, focus_line}));
  EXPECT_TRUE(visible());
  EXPECT_TRUE(*desk().popover()->is_focused());
  EXPECT_EQ(popover_data().shown_at, desk().clock().monotonic_now());
}

// An empty placement does not stop the show; only the position and size lines are missing.
TEST_F(Visibility, ShowWithNoMonitorShowsTheWindowWhereItIs) {
  set_monitors({});
  ASSERT_TRUE(show_popover(desk()).ok());
  EXPECT_EQ(take_lines(), (std::vector<std::string>{show_line, shown_event, focus_line}));
}

TEST_F(Visibility, DismissHidesAnnouncesThenHidesTheApplication) {
  ASSERT_TRUE(show_popover(desk()).ok());
  take_lines();
  ASSERT_TRUE(dismiss_popover(desk()).ok());
  EXPECT_EQ(take_lines(), (std::vector<std::string>{hide_line, hidden_event, app_hide_line}));
  EXPECT_FALSE(visible());
}

// Each step runs only if the one before it succeeded, so the lines printed up to the refusal show
// where the sequence stopped.
TEST_F(Visibility, WindowFailures) {
  struct Case {
    const char* name;
    bool dismiss;
    const char* failing;
    std::vector<std::string> lines;
  };
  // clang-format off
  const Case cases[] = {
      {"show refused: no event", false, "show", {position_line(1498, 33), size_line(414, 480)}},
      {"focus refused after the event", false, "set_focus",
       {position_line(1498, 33), size_line(414, 480), show_line, shown_event}},
      {"placement refused: nothing shown", false, "set_position", {}},
      {"hide refused: no event, application stays", true, "hide", {}},
      {"application hide refused after the event", true, "hide_application",
       {hide_line, hidden_event}},
  };
  // clang-format on
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.dismiss) {
      ASSERT_TRUE(show_popover(desk()).ok());
    }
    take_lines();
    desk().popover()->fail(c.failing);
    auto result = c.dismiss ? dismiss_popover(desk()) : show_popover(desk());
    EXPECT_EQ(result.ok() ? "" : result.error(), "the window refused");
    EXPECT_EQ(take_lines(), c.lines);
    desk().popover()->clear_failures();
    // Returns to hidden for the next row, with the failure cleared first. After a refused focus
    // the window is already up; after a refused show there is nothing to hide and dismissing still
    // succeeds.
    ASSERT_TRUE(dismiss_popover(desk()).ok());
  }
}

// Uses no fixture, because the fixture's backend is already started; the states must then be
// registered by hand before anything looks them up.
TEST(VisibilityWithoutWindow, ShowAndDismissAnswerWindowNotFoundAndDismissStillEndsThePicker) {
  FakeDesktop desktop;  // never started: no popover window yet
  app::register_states(desktop);
  desktop.state<shell::picker::PickerState>().lock()->opened_at = desktop.clock().monotonic_now();
  auto shown = show_popover(desktop);
  ASSERT_FALSE(shown.ok());
  EXPECT_EQ(shown.error(), "window not found");
  auto dismissed = dismiss_popover(desktop);
  ASSERT_FALSE(dismissed.ok());
  EXPECT_EQ(dismissed.error(), "window not found");
  EXPECT_FALSE(desktop.state<shell::picker::PickerState>().lock()->opened_at);
  EXPECT_EQ(shell::popover::hide_popover(desktop).data, "window not found");
  EXPECT_TRUE(desktop.emitted().empty());
}

// The window's visibility at the time of the show decides: the first show finds it hidden and
// drops the period, the second finds it up and leaves it.
TEST_F(Visibility, ShowFromHiddenEndsAPickerPeriodWhileShowingAgainKeepsIt) {
  open_picker(false);
  ASSERT_TRUE(show_popover(desk()).ok());
  EXPECT_FALSE(picker_data().opened_at);
  open_picker(false);
  ASSERT_TRUE(show_popover(desk()).ok());
  EXPECT_TRUE(picker_data().opened_at);
  ASSERT_TRUE(dismiss_popover(desk()).ok());
  EXPECT_FALSE(picker_data().opened_at);
}

// A focus loss younger than 150 ms is ignored: 149 ms leaves the window up, 150 ms hides it. Every
// round shows the window afresh, which restarts the measure, since the clock keeps running on
// through the loop.
TEST_F(Visibility, FocusLossHidesOnlyOnceTheShowIs150msOld) {
  struct Case {
    std::chrono::milliseconds after_show;
    bool hidden;
  };
  for (auto c : {Case{0ms, false}, Case{149ms, false}, Case{150ms, true}, Case{5000ms, true}}) {
    SCOPED_TRACE(c.after_show.count());
    ASSERT_TRUE(show_popover(desk()).ok());
    auto before = popover_data().blur_hidden_at;
    move_clock(c.after_show);
    take_lines();
    blur();
    EXPECT_EQ(!visible(), c.hidden);
    if (c.hidden) {
      EXPECT_EQ(take_lines(), (std::vector<std::string>{hide_line, hidden_event, app_hide_line}));
      EXPECT_EQ(popover_data().blur_hidden_at, desk().clock().monotonic_now());
    } else {
      EXPECT_TRUE(take_lines().empty());
      EXPECT_EQ(popover_data().blur_hidden_at, before);
      ASSERT_TRUE(dismiss_popover(desk()).ok());
    }
  }
}

// The second focus loss comes a second later, so a handler that stamped blur_hidden_at without
// checking visibility would show up as a changed time.
TEST_F(Visibility, FocusLossWhileHiddenChangesNothing) {
  ASSERT_TRUE(show_popover(desk()).ok());
  move_clock(1s);
  blur();
  auto hidden_at = popover_data().blur_hidden_at;
  ASSERT_TRUE(hidden_at);
  move_clock(1s);
  take_lines();
  blur();
  EXPECT_TRUE(take_lines().empty());
  EXPECT_EQ(popover_data().blur_hidden_at, hidden_at);
}

// The elapsed time is -1 s, which is below 150 ms, so the focus loss is ignored.
TEST_F(Visibility, AClockEarlierThanTheShowCountsAsJustShown) {
  ASSERT_TRUE(show_popover(desk()).ok());
  move_clock(-1s);
  blur();
  EXPECT_TRUE(visible());
}

// The period is 60 s for a file dialog and 30 s for a colour panel, and is over exactly at that
// age. All ages here are far above 150 ms, so the show's own delay cannot be what keeps the window
// up.
TEST_F(Visibility, FocusLossWithinAPickersGraceOnlyMarksItBlurred) {
  // The clock moves without the watchdog running, so the handler's own rule is what decides.
  struct Case {
    bool color;
    std::chrono::milliseconds after_open;
    bool hidden;
  };
  const Case cases[] = {{false, 59'999ms, false},
                        {false, 60'000ms, true},
                        {true, 29'999ms, false},
                        {true, 30'000ms, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.color ? "color " : "file ") + std::to_string(c.after_open.count()));
    // Showing comes first: a show from hidden would end a picker period opened before it.
    ASSERT_TRUE(show_popover(desk()).ok());
    open_picker(c.color);
    move_clock(c.after_open);
    blur();
    EXPECT_EQ(!visible(), c.hidden);
    // Past the grace the focus loss dismisses as usual, which also ends the period.
    EXPECT_EQ(picker_data().opened_at.has_value(), !c.hidden);
    if (!c.hidden) {
      EXPECT_TRUE(picker_data().blurred);
      ASSERT_TRUE(dismiss_popover(desk()).ok());
    }
  }
}

TEST_F(Visibility, FocusBackAfterAFileDialogEndsThePeriodButAColourPanelStays) {
  for (bool color : {false, true}) {
    SCOPED_TRACE(color);
    ASSERT_TRUE(show_popover(desk()).ok());
    // Takes the show past its 150 ms, so that from here the picker's period alone decides.
    move_clock(1s);
    open_picker(color);
    blur();
    ASSERT_TRUE(visible());
    focus();
    EXPECT_EQ(picker_data().opened_at.has_value(), color);
    // The second loss shows the effect: with the file period over the window hides, while the
    // colour period still keeps it up.
    blur();
    EXPECT_EQ(visible(), color);
    ASSERT_TRUE(dismiss_popover(desk()).ok());
  }
}

// open_picker leaves blurred false, so this focus does not count as coming back from the dialog.
TEST_F(Visibility, FocusBackWithoutAFocusLossLeavesTheFilePeriod) {
  ASSERT_TRUE(show_popover(desk()).ok());
  open_picker(false);
  focus();
  EXPECT_TRUE(picker_data().opened_at);
}

// Ten seconds is well past the 150 ms, so the flag is what holds the window, and no hide time is
// recorded either.
TEST_F(Visibility, IgnoredFocusLossKeepsThePopoverUp) {
  desk().state<shell::popover::PopoverState>().lock()->ignore_focus_loss = true;
  ASSERT_TRUE(show_popover(desk()).ok());
  move_clock(10s);
  blur();
  EXPECT_TRUE(visible());
  EXPECT_FALSE(popover_data().blur_hidden_at);
}

// The other window's focus loss would hide the popover if the handler did not tell windows apart.
// The one second wait rules out the fresh-show rule as the reason.
TEST_F(Visibility, EventsOfOtherWindowsAndOtherKindsAreLeftAlone) {
  ASSERT_TRUE(show_popover(desk()).ok());
  move_clock(1s);
  FakeWindow other(desk().call_log(), "settings-window");
  shell::popover::handle_popover_window_event(desk(), other, {desktop::WindowEventKind::Unfocused});
  for (auto kind : {desktop::WindowEventKind::Moved, desktop::WindowEventKind::Resized,
                    desktop::WindowEventKind::Other}) {
    shell::popover::handle_popover_window_event(desk(), *desk().popover(), {kind});
  }
  EXPECT_TRUE(visible());
}

TEST_F(Visibility, AFailedVisibilityQueryHidesNothing) {
  ASSERT_TRUE(show_popover(desk()).ok());
  move_clock(1s);
  desk().popover()->fail("is_visible");
  blur();
  // Cleared before visible(), which dereferences the same query's result unchecked.
  desk().popover()->clear_failures();
  EXPECT_TRUE(visible());
}

TEST_F(Visibility, HidePopoverCommand) {
  ASSERT_TRUE(show_popover(desk()).ok());
  EXPECT_EQ(desk().invoke("hide_popover").data, "null");
  EXPECT_FALSE(visible());
  // The window is hidden by now, and the command still asks it to hide, so the refusal comes
  // through.
  desk().popover()->fail("hide");
  auto refused = desk().invoke("hide_popover");
  EXPECT_EQ(refused.kind, desktop::Reply::Kind::Error);
  EXPECT_EQ(refused.data, "the window refused");
}

// The reply is the placed size in logical pixels, rounded to whole numbers. 414.4 comes back as
// 414.0; 414.5 is 829 physical pixels at scale 2, and 829 / 2 = 414.5 rounds to 415.0. The
// smallest positive double passes the check for a positive number and still replies 0.0.
TEST_F(Visibility, SetPopoverSize) {
  set_monitors({built_in_retina()});
  struct Case {
    const char* args;
    desktop::Reply::Kind kind;
    const char* reply;
  };
  // clang-format off
  const Case cases[] = {
      {R"({"width":414.4,"height":600})", desktop::Reply::Kind::Json, R"({"width":414.0,"height":600.0})"},
      {R"({"width":414.5,"height":600.49})", desktop::Reply::Kind::Json,
       R"({"width":415.0,"height":600.0})"},  // scale 2: 829 and 1200.98 physical
      {R"({"width":0,"height":480})", desktop::Reply::Kind::Error, "Popover size must be a positive number."},
      {R"({"width":414,"height":-1})", desktop::Reply::Kind::Error, "Popover size must be a positive number."},
      {R"({"width":5e-324,"height":480})", desktop::Reply::Kind::Json, R"({"width":0.0,"height":480.0})"},
      {R"({"height":480})", desktop::Reply::Kind::Error,
       "invalid args `width` for command `set_popover_size`: command set_popover_size missing required key width"},
      {R"({"width":"414","height":480})", desktop::Reply::Kind::Error,
       "invalid args `width` for command `set_popover_size`: invalid type: string \"414\", expected f64"},
      {R"({"width":414,"height":null})", desktop::Reply::Kind::Error,
       "invalid args `height` for command `set_popover_size`: invalid type: null, expected f64"},
  };
  // clang-format on
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args);
    auto reply = desk().invoke("set_popover_size", c.args);
    EXPECT_EQ(reply.kind, c.kind);
    EXPECT_EQ(reply.data, c.reply);
  }
}

// Rounding halves to even would also give 480 for 479.5, but 414 for 414.5.
TEST_F(Visibility, SetPopoverSizeRoundsHalvesAwayFromZero) {
  // Scale 1: the placed size is the request itself, so 414.5 shows the rounding.
  EXPECT_EQ(desk().invoke("set_popover_size", R"({"width":414.5,"height":479.5})").data,
            R"({"width":415.0,"height":480.0})");
}

TEST_F(Visibility, SetPopoverSizeRefusesNonFiniteValuesAndKeepsTheOldSize) {
  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // Called directly, since JSON has no way to write infinity or NaN. Each pair has one bad value,
  // and -0.0 fails because it is not greater than zero.
  for (auto [w, h] : {std::pair{inf, 480.0}, std::pair{414.0, nan}, std::pair{-0.0, 480.0}}) {
    auto reply = shell::popover::set_popover_size(desk(), w, h);
    EXPECT_EQ(reply.data, "Popover size must be a positive number.");
  }
  EXPECT_EQ(popover_data().preferred_width, 414);
  EXPECT_EQ(popover_data().preferred_height, 480);
}

TEST_F(Visibility, SetPopoverSizeWithNoMonitorRepliesTheRequestAndKeepsIt) {
  set_monitors({});
  EXPECT_EQ(desk().invoke("set_popover_size", R"({"width":414.4,"height":600})").data,
            R"({"width":414.4,"height":600.0})");
  EXPECT_EQ(popover_data().preferred_width, 414.4);
}

// The preferred size is stored before placing and not rolled back, so the error reply does not
// mean that the request was dropped.
TEST_F(Visibility, SetPopoverSizeKeepsTheSizeWhenPlacingFails) {
  desk().popover()->fail("set_size");
  auto reply = desk().invoke("set_popover_size", R"({"width":420,"height":500})");
  EXPECT_EQ(reply.kind, desktop::Reply::Kind::Error);
  EXPECT_EQ(reply.data, "the window refused");
  EXPECT_EQ(popover_data().preferred_width, 420);
  EXPECT_EQ(popover_data().preferred_height, 500);
}

}  // namespace
}  // namespace quillmar::testing
