/*
 * Runs the app on a fake desktop and checks the main global shortcut from start-up, through the
 * set_shortcut and shortcut_status commands, to the key events that toggle the popover. A test
 * saves settings and favourites before start(), because start-up is when they are read and
 * registered. It then compares the register and unregister calls sent to the system, the emitted
 * events and the status. Where only later effects matter, settle() first drops what start-up
 * produced. The status tells how the last attempt ended, while active() tells which key works now,
 * and the two can differ.
 */
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "shell/shortcut/main_shortcut.h"
#include "shortcut_values.h"
#include "test_app.h"

namespace quillmar {
namespace {

using testing::status_json;
using testing::TestApp;
using Calls = std::vector<std::string>;

// Event name and payload as one text; the empty list says that no favourite is without its key.
const std::string no_unavailable = "favorite-shortcuts-unavailable []";

// Asks the shell directly instead of through a command, so a test can tell the working key from
// the reported one. It is nullopt when neither the saved key nor the default could be registered.
std::optional<std::string> active(TestApp& app) {
  return shell::shortcut::get_main_accelerator(app.desktop());
}

// No favourites are saved here, yet the list event is still expected once, with an empty list.
TEST(MainShortcutStartUp, RegistersTheSavedTextOnceAndEmitsAnEmptyList) {
  TestApp app;
  app.save_shortcut("Control+Alt+P");
  app.start({.default_settings = true});
  EXPECT_EQ(app.take_os_calls(), Calls{"register Control+Alt+P"});
  EXPECT_EQ(app.take_emitted(), Calls{no_unavailable});
  EXPECT_EQ(app.answer("shortcut_status"), status_json("registered", "Control+Alt+P"));
  EXPECT_EQ(active(app), "Control+Alt+P");
}

// One start-up: the saved text and the keys held elsewhere go in, and the system calls, the status
// and the working key are expected out.
struct StartCase {
  const char* name;
  const char* saved;
  std::vector<std::string> held;
  // Attempts in order, refused ones included. A text that is invalid or reserved never gets here:
  // for "Shift+P" the only call is the one for the default.
  Calls calls;
  std::string status;  // shortcut_status after start-up
  // nullopt goes with a "conflict" status, which then names the default and not the saved text.
  std::optional<std::string> active;
  // GoogleTest finds this through argument-dependent lookup and prints the case's name instead of
  // the bytes of the struct.
  friend void PrintTo(const StartCase& c, std::ostream* out) { *out << c.name; }
};

class MainShortcutStartUpFallback : public ::testing::TestWithParam<StartCase> {};

TEST_P(MainShortcutStartUpFallback, FallsBackToTheDefaultWithoutTouchingTheSettings) {
  const auto& c = GetParam();
  TestApp app;
  app.save_shortcut(c.saved);
  // Read after saving and before the start, so the comparison at the end shows that the fallback
  // key was not written over the user's choice.
  auto settings = app.dir.read("settings.json");
  app.start({.held_elsewhere = c.held, .default_settings = true});
  EXPECT_EQ(app.take_os_calls(), c.calls);
  EXPECT_EQ(app.answer("shortcut_status"), c.status);
  EXPECT_EQ(active(app), c.active);
  EXPECT_EQ(app.dir.read("settings.json"), settings);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MainShortcutStartUpFallback,
    // clang-format off
    ::testing::Values(
        StartCase{"HeldElsewhere", "Control+Alt+P", {"Control+Alt+P"},
                  {"register Control+Alt+P", "register Alt+Shift+D"},
                  status_json("registered", "Alt+Shift+D"), "Alt+Shift+D"},
        StartCase{"Invalid", "Shift+P", {}, {"register Alt+Shift+D"},
                  status_json("registered", "Alt+Shift+D"), "Alt+Shift+D"},
        StartCase{"Reserved", "Super+Q", {}, {"register Alt+Shift+D"},
                  status_json("registered", "Alt+Shift+D"), "Alt+Shift+D"},
        // The default itself taken: no second attempt, nothing registered.
        StartCase{"DefaultHeld", "Alt+Shift+D", {"Alt+Shift+D"}, {"register Alt+Shift+D"},
                  status_json("conflict", "Alt+Shift+D"), std::nullopt},
        // Only the exact default text is spared the second attempt.
        StartCase{"DefaultWrittenOtherwiseHeld", "Shift+Alt+D", {"Alt+Shift+D"},
                  {"register Shift+Alt+D", "register Alt+Shift+D"},
                  status_json("conflict", "Alt+Shift+D"), std::nullopt},
        StartCase{"BothHeld", "Control+Alt+P", {"Control+Alt+P", "Alt+Shift+D"},
                  {"register Control+Alt+P", "register Alt+Shift+D"},
                  status_json("conflict", "Alt+Shift+D"), std::nullopt}),
    // clang-format on
    [](const auto& info) { return std::string(info.param.name); });

// One set_shortcut call made while Alt+Shift+D is the working key, with everything that should
// follow from it.
struct ChangeCase {
  const char* name;
  std::string accelerator;
  // Serves twice: as the command's answer and as what shortcut_status says afterwards.
  std::string reply;
  // Empty when the case is decided before the system is asked, as for an invalid text or a key
  // that a favourite holds.
  Calls calls;
  // Not optional as in StartCase: start-up registered the default, and a failed change leaves that
  // key working.
  std::string active;
  bool resynchronised;  // favorite-shortcuts-unavailable emitted
  friend void PrintTo(const ChangeCase& c, std::ostream* out) { *out << c.name; }
};

// The plain tests below can share this name because GoogleTest registers the parameterised suite
// as Branches/SetShortcut.
class SetShortcut : public ::testing::TestWithParam<ChangeCase> {};

// Main Alt+Shift+D, a favourite holding Control+Alt+K, Control+Alt+H held by another program.
TEST_P(SetShortcut, TakesEachBranch) {
  const auto& c = GetParam();
  TestApp app;
  app.save_favorites({{"fav-k", "Control+Alt+K"}});
  app.start({.held_elsewhere = {"Control+Alt+H"}, .default_settings = true});
  // The cases rest on this state, so the test stops here if it is not reached. The main key is
  // registered before the favourites.
  ASSERT_EQ(app.take_os_calls(), (Calls{"register Alt+Shift+D", "register Control+Alt+K"}));
  app.settle();

  // Keys are compared by meaning, not spelling: "alt+control+k" conflicts with the favourite's
  // Control+Alt+K, and the answer repeats the text as given. For the key already active,
  // "Shift+Alt+D" is answered with the registered text "Alt+Shift+D".
  EXPECT_EQ(app.answer("set_shortcut", {{"accelerator", c.accelerator}}), c.reply);
  EXPECT_EQ(app.take_os_calls(), c.calls);
  EXPECT_EQ(active(app), c.active);
  // The list is emitted again only when the answer is "registered", even if the key was the active
  // one and no system call was made.
  EXPECT_EQ(app.take_emitted(), c.resynchronised ? Calls{no_unavailable} : Calls{});
  // The status is kept, failed or not.
  EXPECT_EQ(app.answer("shortcut_status"), c.reply);
  // The favourite keeps its key whatever happened.
  EXPECT_TRUE(app.os().is_registered("Control+Alt+K"));
  // The system must agree with active(). After a refusal this fails if the old key was given up
  // before the new one was obtained.
  EXPECT_TRUE(app.os().is_registered(c.active));
}

INSTANTIATE_TEST_SUITE_P(
    Branches, SetShortcut,
    // clang-format off
    ::testing::Values(
        ChangeCase{"SameKeyAsActive", "Shift+Alt+D", status_json("registered", "Alt+Shift+D"), {},
                   "Alt+Shift+D", true},
        ChangeCase{"FavouritesKey", "Control+Alt+K", status_json("conflict", "Control+Alt+K"), {},
                   "Alt+Shift+D", false},
        ChangeCase{"FavouritesKeyWrittenOtherwise", "alt+control+k",
                   status_json("conflict", "alt+control+k"), {}, "Alt+Shift+D", false},
        ChangeCase{"RefusedBySystem", "Control+Alt+H", status_json("conflict", "Control+Alt+H"),
                   {"register Control+Alt+H"}, "Alt+Shift+D", false},
        ChangeCase{"NoModifierButShift", "Shift+D", status_json("invalid", "Shift+D"), {},
                   "Alt+Shift+D", false},
        ChangeCase{"Empty", "", status_json("invalid", ""), {}, "Alt+Shift+D", false},
        ChangeCase{"Unparsable", "Alt+F13", status_json("invalid", "Alt+F13"), {}, "Alt+Shift+D",
                   false},
        ChangeCase{"Reserved", "Shift+Super+Z", status_json("reserved", "Shift+Super+Z"), {},
                   "Alt+Shift+D", false},
        // The new key is held before the old one goes.
        ChangeCase{"NewKeyTrimmed", "  Control+Alt+P \t", status_json("registered", "Control+Alt+P"),
                   {"register Control+Alt+P", "unregister Alt+Shift+D"}, "Control+Alt+P", true}),
    // clang-format on
    [](const auto& info) { return std::string(info.param.name); });

TEST(SetShortcut, AfterARefusalTheStatusSaysConflictWhileTheOldKeyStillToggles) {
  TestApp app;
  app.start({.held_elsewhere = {"Control+Alt+H"}, .default_settings = true});
  EXPECT_EQ(app.answer("set_shortcut", {{"accelerator", "Control+Alt+H"}}),
            status_json("conflict", "Control+Alt+H"));
  EXPECT_EQ(app.answer("shortcut_status"), status_json("conflict", "Control+Alt+H"));
  // Drops the start-up events, so that the list below holds only what the key press caused.
  app.settle();
  app.press("Alt+Shift+D");
  EXPECT_TRUE(*app->popover()->is_visible());
  EXPECT_EQ(app.take_emitted(), Calls{"popover-visibility true"});
}

TEST(SetShortcut, ChangingBackAndForthMovesTheOneRegistration) {
  TestApp app;
  app.start({.default_settings = true});
  app.settle();
  EXPECT_EQ(app.answer("set_shortcut", {{"accelerator", "Control+Alt+P"}}),
            status_json("registered", "Control+Alt+P"));
  EXPECT_EQ(app.answer("set_shortcut", {{"accelerator", "Alt+Shift+D"}}),
            status_json("registered", "Alt+Shift+D"));
  // Each change registers the new key before it releases the old one, so there is no moment
  // without a working key, and just one registration is left at the end.
  EXPECT_EQ(app.take_os_calls(), (Calls{"register Control+Alt+P", "unregister Alt+Shift+D",
                                        "register Alt+Shift+D", "unregister Control+Alt+P"}));
  EXPECT_EQ(app.os().registered_texts(), Calls{"Alt+Shift+D"});
}

TEST(SetShortcut, ArgumentsOfTheWrongShapeChangeNothing) {
  TestApp app;
  app.start({.default_settings = true});
  app.settle();
  // A missing or non-string argument is an error and leaves the status alone, whereas an invalid
  // key text such as "Shift+D" replaces the status.
  EXPECT_EQ(app.answer("set_shortcut"),
            "error: invalid args `accelerator` for command `set_shortcut`: command set_shortcut "
            "missing required key accelerator");
  EXPECT_EQ(app.answer("set_shortcut", {{"accelerator", 5}}),
            "error: invalid args `accelerator` for command `set_shortcut`: invalid type: integer "
            "`5`, expected a string");
  EXPECT_EQ(app.take_os_calls(), Calls{});
  EXPECT_EQ(app.answer("shortcut_status"), status_json("registered", "Alt+Shift+D"));
}

TEST(MainShortcutKey, TogglesThePopoverOnPressesOnly) {
  TestApp app;
  app.start({.default_settings = true});
  app.settle();
  // The release that follows has no press before it, so it must not add a single desktop call.
  auto calls = app->calls().size();
  app.release("Alt+Shift+D");
  EXPECT_EQ(app->calls().size(), calls);

  app.press("Alt+Shift+D");
  EXPECT_TRUE(*app->popover()->is_visible());
  app.release("Alt+Shift+D");
  EXPECT_TRUE(*app->popover()->is_visible());
  app.press("Alt+Shift+D");
  EXPECT_FALSE(*app->popover()->is_visible());
  app.release("Alt+Shift+D");  // a second press before it would be a key repeat
  app.press("Alt+Shift+D");
  EXPECT_TRUE(*app->popover()->is_visible());
  EXPECT_EQ(app.take_emitted(), (Calls{"popover-visibility true", "popover-visibility false",
                                       "popover-visibility true"}));
}

TEST(MainShortcutKey, AnUnreadableVisibilityMakesThePressDoNothing) {
  TestApp app;
  app.start({.default_settings = true});
  app.settle();
  app->popover()->fail("is_visible", "gone");
  // Counted once the failure is in place. Without knowing whether the popover is shown, the toggle
  // cannot choose between showing and hiding, so the press must end there.
  auto calls = app->calls().size();
  app.press("Alt+Shift+D");
  EXPECT_EQ(app->calls().size(), calls);
  EXPECT_EQ(app.take_emitted(), Calls{});
  // The visibility has to be readable again before the last check can show that the popover stayed
  // hidden.
  app->popover()->clear_failures();
  EXPECT_FALSE(*app->popover()->is_visible());
}

}  // namespace
}  // namespace quillmar
