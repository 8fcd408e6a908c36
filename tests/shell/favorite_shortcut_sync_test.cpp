/*
 * Hands lists of favourites to register_favorite_shortcuts and compares the ids it reports as
 * unavailable, the system calls it makes and the state it keeps. The function works from the
 * difference to what is already registered, so several tests synchronise once, empty the call log
 * and synchronise again with a changed list. The order of the list matters: it decides who gets a
 * disputed key and who falls beyond the limit of 20 ids. The last tests come at it from outside,
 * by moving the main shortcut, pressing a key and starting the app with saved favourites.
 */
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "shell/favorite_shortcuts/favorite_shortcut_sync.h"
#include "shell/pending_roll_delivery.h"
#include "shortcut_values.h"
#include "test_app.h"

namespace quillmar {
namespace {

using shell::favorite_shortcuts::register_favorite_shortcuts;
using testing::favorite;
using testing::status_json;
using testing::TestApp;
using Ids = std::vector<std::string>;
using Calls = std::vector<std::string>;
using Favorites = std::vector<persist::Favorite>;

// A started app (main Alt+Shift+D) with nothing else registered, the start-up forgotten.
struct Started {
  TestApp app;
  Started(const std::vector<std::string>& held = {}) {
    app.start({.held_elsewhere = held, .default_settings = true});
    // Without this the main shortcut's own registration would show up in the first calls().
    app.settle();
  }
  Ids sync(const Favorites& favorites) {
    return register_favorite_shortcuts(app.desktop(), favorites);
  }
  // Taking empties the log, so a bare s.calls() in a test drops what came before it.
  Calls calls() { return app.take_os_calls(); }
  shell::favorite_shortcuts::FavoriteShortcutsData data() {
    return *shell::favorite_shortcuts::lock_favorite_shortcuts(app.desktop());
  }
};

// 0 gives Control+Alt+A and 24 gives Control+Alt+Y; i has to stay within 0 to 25 to give a letter.
std::string letter_shortcut(int i) {
  return "Control+Alt+" + std::string(1, static_cast<char>('A' + i));
}

struct UnavailableCase {
  const char* name;
  Favorites favorites;
  Ids unavailable;
  Calls calls;
  friend void PrintTo(const UnavailableCase& c, std::ostream* out) { *out << c.name; }
};

class FavoriteShortcutUnavailable : public ::testing::TestWithParam<UnavailableCase> {};

// Control+Alt+H is held by another program.
TEST_P(FavoriteShortcutUnavailable, MarksTheIdAndNeverFails) {
  const auto& c = GetParam();
  Started s({"Control+Alt+H"});
  EXPECT_EQ(s.sync(c.favorites), c.unavailable);
  EXPECT_EQ(s.calls(), c.calls);
  EXPECT_EQ(s.data().unavailable, c.unavailable);
}

// Wants the app can rule out itself make no system call; Control+Alt+H gets as far as the system
// and is refused there. Keys are compared by meaning, so Alt+Control+K is the same as
// Control+Alt+K. In the repeated-id case a keeps its first key, K, and is reported once for L and
// once for N, while b in between still gets M.
INSTANTIATE_TEST_SUITE_P(
    Reasons, FavoriteShortcutUnavailable,
    // clang-format off
    ::testing::Values(
        UnavailableCase{"SameShortcutTwiceFirstWins",
                        {favorite("a", "Control+Alt+K"), favorite("b", "Alt+Control+K")},
                        {"b"},
                        {"register Control+Alt+K"}},
        UnavailableCase{"TheMainShortcutByKeyIdentity",
                        {favorite("a", "Shift+Alt+D"), favorite("b", "Control+Alt+K")},
                        {"a"},
                        {"register Control+Alt+K"}},
        UnavailableCase{"Reserved", {favorite("a", "Super+Q")}, {"a"}, {}},
        UnavailableCase{"WithoutSuperControlOrAlt", {favorite("a", "Shift+K")}, {"a"}, {}},
        UnavailableCase{"Unparsable", {favorite("a", "Alt+F13")}, {"a"}, {}},
        UnavailableCase{"RefusedBySystem", {favorite("a", "Control+Alt+H")}, {"a"},
                        {"register Control+Alt+H"}},
        UnavailableCase{"RepeatedIdEveryLaterTime",
                        {favorite("a", "Control+Alt+K"), favorite("a", "Control+Alt+L"),
                         favorite("b", "Control+Alt+M"), favorite("a", "Control+Alt+N")},
                        {"a", "a"},
                        {"register Control+Alt+K", "register Control+Alt+M"}},
        UnavailableCase{"NoShortcutOrOnlySpacesIsNotWanted",
                        {favorite("a", std::nullopt), favorite("b", ""), favorite("c", " \t ")},
                        {},
                        {}},
        UnavailableCase{"TrimmedBeforeUse", {favorite("a", "  Control+Alt+K ")}, {},
                        {"register Control+Alt+K"}}),
    // clang-format on
    [](const auto& info) { return std::string(info.param.name); });

TEST(FavoriteShortcutLimit, TwentyDistinctIdsGetAShortcutAndALaterOneLosesItsOwn) {
  Started s;
  Favorites first;
  for (int i = 0; i < 20; ++i)
    first.push_back(favorite("f" + std::to_string(i), letter_shortcut(i)));
  EXPECT_EQ(s.sync(first), Ids{});
  EXPECT_EQ(s.calls().size(), 20u);

  // Five new favourites in front: the last five of the old ones fall beyond the limit.
  Favorites more;
  for (int i = 20; i < 25; ++i)
    more.push_back(favorite("f" + std::to_string(i), letter_shortcut(i)));
  more.insert(more.end(), first.begin(), first.end());
  // Counting from the front, f20 to f24 take places 1 to 5 and f0 to f14 places 6 to 20, which
  // leaves f15 to f19 without one, although they held their keys before.
  EXPECT_EQ(s.sync(more), (Ids{"f15", "f16", "f17", "f18", "f19"}));
  // The five new keys, U to Y, are registered before P to T are released, so 25 are held for a
  // moment.
  EXPECT_EQ(s.calls(),
            (Calls{"register Control+Alt+U", "register Control+Alt+V", "register Control+Alt+W",
                   "register Control+Alt+X", "register Control+Alt+Y", "unregister Control+Alt+P",
                   "unregister Control+Alt+Q", "unregister Control+Alt+R",
                   "unregister Control+Alt+S", "unregister Control+Alt+T"}));
  EXPECT_EQ(s.data().registered.size(), 20u);
}

TEST(FavoriteShortcutLimit, IdsCountWhetherOrNotTheirShortcutWorksAndRepeatsDoNot) {
  Started s;
  Favorites favorites;
  // Shift+K is not a usable shortcut, yet these 19 ids take 19 of the 20 places.
  for (int i = 0; i < 19; ++i) favorites.push_back(favorite("bad" + std::to_string(i), "Shift+K"));
  favorites.push_back(favorite("bad0", "Control+Alt+K"));  // a repeat takes no place
  favorites.push_back(favorite("twentieth", "Control+Alt+L"));
  favorites.push_back(favorite("twenty-first", "Control+Alt+M"));
  auto unavailable = s.sync(favorites);
  // 19 bad ids, the repeated bad0 and the one beyond the limit, reported in list order.
  // Control+Alt+M is free, so it is the limit that keeps it from twenty-first.
  ASSERT_EQ(unavailable.size(), 21u);
  EXPECT_EQ(unavailable[19], "bad0");
  EXPECT_EQ(unavailable[20], "twenty-first");
  EXPECT_EQ(s.calls(), Calls{"register Control+Alt+L"});
}

TEST(FavoriteShortcutSync, AnUnchangedResaveMakesNoSystemCalls) {
  Started s;
  Favorites favorites{favorite("a", "Control+Alt+K"), favorite("b", "Control+Alt+L"),
                      favorite("c", "Super+Q")};
  EXPECT_EQ(s.sync(favorites), Ids{"c"});
  EXPECT_EQ(s.calls().size(), 2u);
  // Written otherwise is still the same shortcut.
  favorites[1].shortcut = "alt+control+l";
  EXPECT_EQ(s.sync(favorites), Ids{"c"});
  EXPECT_EQ(s.calls(), Calls{});
  // The kept text is still Control+Alt+L, not the alt+control+l of the second list.
  EXPECT_EQ(s.data().registered, (std::vector<shell::favorite_shortcuts::ShortcutPair>{
                                     {"a", "Control+Alt+K"}, {"b", "Control+Alt+L"}}));
}

TEST(FavoriteShortcutSync, AChangedShortcutIsReleasedBeforeAnotherFavouriteTakesIt) {
  Started s;
  EXPECT_EQ(s.sync({favorite("a", "Control+Alt+K"), favorite("b", "Control+Alt+L")}), Ids{});
  s.calls();
  // b comes first in the list but a's old key must be free when b reaches for it.
  EXPECT_EQ(s.sync({favorite("b", "Control+Alt+K"), favorite("a", "Control+Alt+M")}), Ids{});
  // Both old keys go first, then the new ones come in list order. Registering for b in between
  // would ask for a key that the app itself still holds for a.
  EXPECT_EQ(s.calls(), (Calls{"unregister Control+Alt+K", "unregister Control+Alt+L",
                              "register Control+Alt+K", "register Control+Alt+M"}));
  EXPECT_EQ(s.data().registered, (std::vector<shell::favorite_shortcuts::ShortcutPair>{
                                     {"b", "Control+Alt+K"}, {"a", "Control+Alt+M"}}));
}

TEST(FavoriteShortcutSync, RemovedOrEmptiedFavouritesLoseTheirKey) {
  Started s;
  s.sync({favorite("a", "Control+Alt+K"), favorite("b", "Control+Alt+L"),
          favorite("c", "Control+Alt+M")});
  s.calls();
  EXPECT_EQ(s.sync({favorite("b", "  "), favorite("c", "Control+Alt+M")}), Ids{});
  // c keeps its key, so it causes no call at all.
  EXPECT_EQ(s.calls(), (Calls{"unregister Control+Alt+K", "unregister Control+Alt+L"}));
  EXPECT_EQ(s.app.os().registered_texts(), (Calls{"Alt+Shift+D", "Control+Alt+M"}));
}

TEST(FavoriteShortcutSync, MovingTheMainShortcutAwayFreesItForTheFavourite) {
  Started s;
  EXPECT_EQ(s.sync({favorite("a", "Control+Alt+P"), favorite("b", "Alt+Shift+D")}), Ids{"b"});
  s.calls();
  s.app.take_emitted();
  EXPECT_EQ(s.app.answer("set_shortcut", {{"accelerator", "Control+Alt+Z"}}),
            status_json("registered", "Control+Alt+Z"));
  // The new main key is registered before the old one is released; the synchronisation that
  // follows then gives the freed key to b. a holds Control+Alt+P throughout and needs no call.
  EXPECT_EQ(s.calls(),
            (Calls{"register Control+Alt+Z", "unregister Alt+Shift+D", "register Alt+Shift+D"}));
  EXPECT_EQ(s.app.take_emitted(), Calls{"favorite-shortcuts-unavailable []"});
  EXPECT_EQ(s.data().unavailable, Ids{});

  // And the other way: the favourite's key cannot become the main one.
  EXPECT_EQ(s.app.answer("set_shortcut", {{"accelerator", "Shift+Alt+D"}}),
            status_json("conflict", "Shift+Alt+D"));
  EXPECT_EQ(s.calls(), Calls{});
}

TEST(FavoriteShortcutSync, AMainShortcutChangeEmitsWhatIsStillUnavailable) {
  Started s;
  s.sync({favorite("a", "Super+Q"), favorite("b", "Control+Alt+K")});
  s.app.take_emitted();
  s.app.answer("set_shortcut", {{"accelerator", "Control+Alt+P"}});
  // b holds its key and is left out; a asked for a reserved one, which moving the main shortcut
  // cannot free.
  EXPECT_EQ(s.app.take_emitted(), Calls{R"(favorite-shortcuts-unavailable ["a"])"});
}

TEST(FavoriteShortcutKey, RollsItsFavouriteOnPressOnly) {
  Started s;
  s.sync({favorite("fireball", "Control+Alt+F")});
  s.app.settle();
  // Released first without a press, so an event here could only come from the release.
  s.app.release("Control+Alt+F");
  EXPECT_EQ(s.app.take_emitted(), Calls{});
  s.app.press("Control+Alt+F");
  // The event carries no payload; the roll waits in the mailbox until it is taken.
  EXPECT_EQ(s.app.take_emitted(), (Calls{"popover-visibility true", "pending-roll null"}));
  EXPECT_EQ(shell::pending::take_pending_roll(s.app.desktop()),
            R"({"kind":"favorite","id":"fireball","source":"shortcut"})");
}

TEST(FavoriteShortcutStartUp, RegistersTheSavedFavouritesAfterTheMainShortcut) {
  TestApp app;
  app.save_shortcut("Control+Alt+K");
  // a asks for the key saved as the main shortcut, so it must lose to it; c asks for nothing.
  app.save_favorites({{"a", "Control+Alt+K"}, {"b", "Control+Alt+L"}, {"c", std::nullopt}});
  app.start({.default_settings = true});
  EXPECT_EQ(app.take_os_calls(), (Calls{"register Control+Alt+K", "register Control+Alt+L"}));
  // The first synchronisation ran with no favourites yet; the page reads the rest through
  // load_state.
  EXPECT_EQ(app.take_emitted(), Calls{"favorite-shortcuts-unavailable []"});
  auto state = nlohmann::json::parse(app.answer("load_state"));
  EXPECT_EQ(state["unavailableShortcuts"], nlohmann::json::array({"a"}));
}

}  // namespace
}  // namespace quillmar
