/*
 * Asks the app, over a fake desktop, whether a favourite could have a given shortcut, and checks
 * that asking changes nothing. Each table case starts a fresh app, registers three favourites,
 * settles it and notes what is registered; then it sends the command and compares the reply, the
 * system calls, the registrations, the events and the unavailable list. The settling has to come
 * before the command, because calls and events are compared as complete lists.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "shell/favorite_shortcuts/favorite_shortcut_sync.h"
#include "shortcut_values.h"
#include "test_app.h"

namespace quillmar {
namespace {

using testing::favorite;
using testing::status_json;
using testing::TestApp;
using Calls = std::vector<std::string>;

// calls is the complete list of system calls the command may make; left empty, the answer has to
// come from what the app already knows.
struct CheckCase {
  const char* name;
  std::string id;
  std::string accelerator;
  std::string reply;
  Calls calls;
  friend void PrintTo(const CheckCase& c, std::ostream* out) { *out << c.name; }
};

class CheckFavoriteShortcut : public ::testing::TestWithParam<CheckCase> {};

// Main Alt+Shift+D; "own" holds Control+Alt+K, "other" Control+Alt+L; "wants" asked for
// Control+Alt+M, which is held by another program; Control+Alt+H too.
TEST_P(CheckFavoriteShortcut, AnswersWithoutChangingAnything) {
  const auto& c = GetParam();
  TestApp app;
  app.start({.held_elsewhere = {"Control+Alt+M", "Control+Alt+H"}, .default_settings = true});
  auto unavailable = shell::favorite_shortcuts::register_favorite_shortcuts(
      app.desktop(), {favorite("own", "Control+Alt+K"), favorite("other", "Control+Alt+L"),
                      favorite("wants", "Control+Alt+M")});
  // An assertion, since two cases below rest on Control+Alt+M being wanted by this id but not held
  // by the app.
  ASSERT_EQ(unavailable, std::vector<std::string>{"wants"});
  app.settle();
  auto before = app.os().registered_texts();

  EXPECT_EQ(app.answer("check_favorite_shortcut", {{"id", c.id}, {"accelerator", c.accelerator}}),
            c.reply);
  EXPECT_EQ(app.take_os_calls(), c.calls);
  // A test registration is always given back.
  EXPECT_EQ(app.os().registered_texts(), before);
  EXPECT_EQ(app.take_emitted(), Calls{});
  EXPECT_EQ(shell::favorite_shortcuts::lock_favorite_shortcuts(app.desktop())->unavailable,
            std::vector<std::string>{"wants"});
}

// A register followed by an unregister is a trial that worked; a register alone was refused, so
// there is nothing to give back. Control+Alt+M shows the difference an id makes: for own it is a
// conflict without a trial because wants asked for it, while wants itself gets a new try. Replies
// repeat the trimmed request, so Shift+Alt+D stays as typed, except for an id's own key, where
// alt+control+k comes back as the stored Control+Alt+K.
INSTANTIATE_TEST_SUITE_P(
    Cases, CheckFavoriteShortcut,
    // clang-format off
    ::testing::Values(
        CheckCase{"OwnKeyAnswersItsStoredText", "own", "alt+control+k",
                  status_json("registered", "Control+Alt+K"), {}},
        CheckCase{"AnotherFavouritesKey", "own", "Control+Alt+L",
                  status_json("conflict", "Control+Alt+L"), {}},
        CheckCase{"AnotherFavouritesKeyForANewFavourite", "", "Control+Alt+K",
                  status_json("conflict", "Control+Alt+K"), {}},
        CheckCase{"AskedForByAnotherWhoDidNotGetIt", "own", "Control+Alt+M",
                  status_json("conflict", "Control+Alt+M"), {}},
        CheckCase{"TheMainShortcut", "own", "Shift+Alt+D", status_json("conflict", "Shift+Alt+D"),
                  {}},
        CheckCase{"FreeIsTriedAndReleased", "", "  Control+Alt+P ",
                  status_json("registered", "Control+Alt+P"),
                  {"register Control+Alt+P", "unregister Control+Alt+P"}},
        CheckCase{"OwnWantedKeyIsTriedAgain", "wants", "Control+Alt+M",
                  status_json("conflict", "Control+Alt+M"), {"register Control+Alt+M"}},
        CheckCase{"RefusedBySystem", "own", "Control+Alt+H", status_json("conflict", "Control+Alt+H"),
                  {"register Control+Alt+H"}},
        CheckCase{"Invalid", "own", "Shift+K", status_json("invalid", "Shift+K"), {}},
        CheckCase{"Reserved", "own", " Super+Shift+3", status_json("reserved", "Super+Shift+3"), {}}),
    // clang-format on
    [](const auto& info) { return std::string(info.param.name); });

TEST(CheckFavoriteShortcut, MissingArgumentsAreRefusedBeforeAnythingRuns) {
  TestApp app;
  app.start({.default_settings = true});
  app.settle();
  EXPECT_EQ(app.answer("check_favorite_shortcut", {{"accelerator", "Control+Alt+P"}}),
            "error: invalid args `id` for command `check_favorite_shortcut`: command "
            "check_favorite_shortcut missing required key id");
  // A null counts as present but of the wrong type, so the message differs from the one for a
  // missing key.
  EXPECT_EQ(app.answer("check_favorite_shortcut", {{"id", "a"}, {"accelerator", nullptr}}),
            "error: invalid args `accelerator` for command `check_favorite_shortcut`: invalid "
            "type: null, expected a string");
  EXPECT_EQ(app.take_os_calls(), Calls{});
}

}  // namespace
}  // namespace quillmar
