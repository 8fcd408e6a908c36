// Native picker periods reported with set_picker_open, their watchdogs and the post-close check,
// all on the fake clock.
#include "shell/picker/picker_grace.h"

#include <gtest/gtest.h>

#include "shell/popover/show_popover.h"
#include "shell_fixture.h"

namespace quillmar::testing {
namespace {

using namespace std::chrono_literals;

class Picker : public ShellFixture {
 protected:
  void SetUp() override {
    ShellFixture::SetUp();
    // Opening a picker over a hidden popover records nothing, so the tests start with it shown.
    ASSERT_TRUE(shell::popover::show_popover(desk()).ok());
    desk().advance(1s);
  }
  desktop::Reply picker(const std::string& args) { return desk().invoke("set_picker_open", args); }
  void blur() { desk().window_event(desktop::WindowEventKind::Unfocused); }
  void focus() { desk().window_event(desktop::WindowEventKind::Focused); }
};

TEST_F(Picker, ColourWatchdogEndsThePeriodAt30sAndHidesTheUnfocusedPopover) {
  EXPECT_EQ(picker(R"({"open":true,"kind":"color"})").data, "null");
  // During a period a focus loss does not hide the popover; it stays until the watchdog runs.
  blur();
  desk().advance(29'999ms);
  EXPECT_TRUE(visible());
  EXPECT_TRUE(picker_data().opened_at);
  // Drops the lines so far, so that the list below holds just what the watchdog caused.
  take_lines();
  desk().advance(1ms);
  EXPECT_FALSE(picker_data().opened_at);
  EXPECT_EQ(take_lines(), (std::vector<std::string>{hide_line, hidden_event, app_hide_line}));
  // Only the focus-loss handler records a hide caused by focus loss.
  EXPECT_FALSE(popover_data().blur_hidden_at);
}

TEST_F(Picker, FileWatchdogRunsAt60sAndLeavesAFocusedPopoverUp) {
  // Without a kind the period is a file one, with 60 s in place of the 30 s for a colour.
  EXPECT_EQ(picker(R"({"open":true})").data, "null");
  EXPECT_FALSE(picker_data().is_color);
  desk().advance(59'999ms);
  EXPECT_TRUE(picker_data().opened_at);
  desk().advance(1ms);
  EXPECT_FALSE(picker_data().opened_at);
  EXPECT_TRUE(visible());  // it still has the focus
}

TEST_F(Picker, CloseAfterAFocusLossChecks400msLater) {
  picker(R"({"open":true,"kind":"file"})");
  blur();
  // The loss is remembered while the period is open; it is what makes the close below schedule a
  // check.
  ASSERT_TRUE(picker_data().blurred);
  picker(R"({"open":false})");
  // At 399 ms the check has not run; at 400 ms it finds no focus and no open period, so it hides
  // the popover.
  desk().advance(399ms);
  EXPECT_TRUE(visible());
  desk().advance(1ms);
  EXPECT_FALSE(visible());
}

TEST_F(Picker, CloseAfterAFocusLossLeavesThePopoverWhenTheFocusCameBack) {
  picker(R"({"open":true,"kind":"color"})");
  blur();
  picker(R"({"open":false,"kind":"color"})");
  // Focus returns after the close but before the check, which goes by the focus at the time it
  // runs.
  focus();
  desk().advance(400ms);
  EXPECT_TRUE(visible());
}

TEST_F(Picker, ANewPeriodBeforeThePostCloseCheckKeepsThePopover) {
  picker(R"({"open":true})");
  blur();
  picker(R"({"open":false})");
  // This period is open when the check of the first one runs at 400 ms, so the popover stays
  // although it has no focus.
  picker(R"({"open":true})");
  desk().advance(400ms);
  EXPECT_TRUE(visible());
}

TEST_F(Picker, CloseWithoutAFocusLossStartsNothingAndTheWatchdogFindsNoPeriod) {
  picker(R"({"open":true})");
  picker(R"({"open":false})");
  // Takes the focus away without sending Unfocused, so the focus-loss handler has no part in this.
  // Only a check or a watchdog could hide the popover in the 61 s, and neither may.
  desk().popover()->set_focused(false);
  desk().advance(61s);
  EXPECT_TRUE(visible());
}

TEST_F(Picker, AnOldWatchdogLeavesANewerPeriodAlone) {
  picker(R"({"open":true,"kind":"color"})");
  desk().advance(10s);
  // Opens over the running colour period without a close, and still counts as a new opening. The
  // colour watchdog is due at 30 s and this one at 10 + 60 = 70 s, which the two advances below
  // reach as 10 + 20 and 30 + 40.
  picker(R"({"open":true,"kind":"file"})");
  EXPECT_EQ(picker_data().openings, 2u);
  blur();
  desk().advance(20s);  // the colour watchdog's time
  EXPECT_TRUE(picker_data().opened_at);
  EXPECT_TRUE(visible());
  desk().advance(40s);  // the file watchdog's time
  EXPECT_FALSE(picker_data().opened_at);
  EXPECT_FALSE(visible());
}

TEST_F(Picker, OpeningOverAHiddenPopoverRecordsNothing) {
  ASSERT_TRUE(shell::popover::dismiss_popover(desk()).ok());
  picker(R"({"open":true,"kind":"color"})");
  // Had it been recorded, the focus loss below would fall inside a 30 s colour period and leave
  // the popover up.
  EXPECT_FALSE(picker_data().opened_at);
  EXPECT_EQ(picker_data().openings, 0u);
  // A later focus loss of a shown popover hides it as usual.
  ASSERT_TRUE(shell::popover::show_popover(desk()).ok());
  desk().advance(1s);
  blur();
  EXPECT_FALSE(visible());
}

TEST_F(Picker, CloseWithNoPeriodDoesNothing) {
  EXPECT_EQ(picker(R"({"open":false})").data, "null");
  EXPECT_EQ(picker_data().openings, 0u);
}

TEST_F(Picker, KindForms) {
  struct Case {
    const char* args;
    const char* error;  // empty: accepted
    bool color;
  };
  // A kind may be a string, a map with one key and a null value, or null, which gives a file
  // period. A bad kind is refused even with open false.
  const Case cases[] = {
      {R"({"open":true,"kind":"color"})", "", true},
      {R"({"open":true,"kind":"file"})", "", false},
      {R"({"open":true,"kind":null})", "", false},
      {R"({"open":true,"kind":{"color":null}})", "", true},
      {R"({"open":true,"kind":{"file":null}})", "", false},
      {R"({"open":true,"kind":"Color"})",
       "invalid args `kind` for command `set_picker_open`: unknown variant `Color`, expected "
       "`file` or `color`",
       false},
      {R"({"open":true,"kind":{"color":1}})",
       "invalid args `kind` for command `set_picker_open`: invalid type: integer `1`, expected "
       "unit",
       false},
      {R"({"open":true,"kind":{"file":null,"color":null}})",
       "invalid args `kind` for command `set_picker_open`: invalid value: map, expected map with a "
       "single key",
       false},
      {R"({"open":true,"kind":7})",
       "invalid args `kind` for command `set_picker_open`: invalid type: integer `7`, expected "
       "string or map",
       false},
      {R"({"open":false,"kind":"dialog"})",
       "invalid args `kind` for command `set_picker_open`: unknown variant `dialog`, expected "
       "`file` or `color`",
       false},
      {R"({"kind":"file"})",
       "invalid args `open` for command `set_picker_open`: command set_picker_open missing "
       "required key open",
       false},
      {R"({"open":"true"})",
       "invalid args `open` for command `set_picker_open`: invalid type: string \"true\", expected "
       "a boolean",
       false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args);
    auto openings = picker_data().openings;
    auto reply = picker(c.args);
    if (*c.error) {
      EXPECT_EQ(reply.kind, desktop::Reply::Kind::Error);
      EXPECT_EQ(reply.data, c.error);
      EXPECT_EQ(picker_data().openings, openings);
    } else {
      EXPECT_EQ(reply.data, "null");
      // The cases share one popover and none closes its period, so each accepted one opens over
      // the last.
      EXPECT_EQ(picker_data().openings, openings + 1);
      EXPECT_EQ(picker_data().is_color, c.color);
    }
  }
}

TEST(PickerGrace, WholeSecondsAndAnEarlierClock) {
  using desktop::Instant;
  const Instant opened = std::chrono::hours(2);
  struct Case {
    Instant now;
    bool color;
    bool within;
  };
  // The age is cut to whole seconds and compared with 60, or 30 for a colour: 59.999999999 s
  // counts as 59 and is within, 60 s is not. A clock that reads earlier than the opening counts as
  // within.
  const Case cases[] = {
      {opened, false, true},        {opened + 59s + 999'999'999ns, false, true},
      {opened + 60s, false, false}, {opened + 29s + 999'999'999ns, true, true},
      {opened + 30s, true, false},  {opened - 1ns, true, true},
      {opened - 1h, false, true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(shell::picker::within_grace(opened, c.now, c.color), c.within)
        << (c.now - opened).count() << " ns, color " << c.color;
  }
}

}  // namespace
}  // namespace quillmar::testing
