/*
 * Starts a test app on a prepared data directory and checks what load_state answers, and what
 * start-up and the load leave on disk. Files placed before start go through the start-up path,
 * which seeds and recovers; files replaced after it are met by load_state itself. Recoveries from
 * both are gathered in shared state that a load empties as it reports them. The tests also cover
 * values that are checked on the way out but left alone in the file, and the state start-up hands
 * to links.
 */
#include "persist/loaded_state.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <set>

#include "first_run.h"
#include "links/request/links_state.h"
#include "persist/startup_recovered.h"
#include "shell/favorite_shortcuts/favorite_shortcuts_state.h"
#include "test_app.h"

namespace quillmar::persist {
namespace {

using testing::TestApp;

// Deliberately lacks its closing brace, which settings_with adds. The extra text must be empty or
// begin with a comma.
const std::string seeded_settings = R"({"schemaVersion":2,"shortcut":"Alt+Shift+D","seeded":true)";
std::string settings_with(const std::string& more) { return seeded_settings + more + "}"; }
const std::string one_favorite =
    R"({"schemaVersion":1,"favorites":[{"id":"f","name":"Fireball","expression":"8d6","mode":"normal"}]})";

TEST(LoadState, FirstRunSeedsOnceAndAnswersTheDefaults) {
  TestApp app;
  app.start();
  auto reply = app.invoke("load_state");
  ASSERT_EQ(reply.kind, desktop::Reply::Kind::Json);
  EXPECT_EQ(reply.data, testing::first_run_load_state());
  EXPECT_EQ(app.dir.read("settings.json"), testing::first_run_file("settings.json"));
  // The user empties the list: no second seeding.
  app.dir.put("favorites.json", R"({"schemaVersion":1,"favorites":[]})");
  EXPECT_EQ(app.load_state()["favorites"], nlohmann::json::array());
  // A missing file is not a first run either: the seeded flag in settings.json decides, not the
  // presence of the favourites.
  std::filesystem::remove(app.dir / "favorites.json");
  EXPECT_EQ(app.load_state()["favorites"], nlohmann::json::array());
  EXPECT_FALSE(app.dir.has("favorites.json"));
}

TEST(LoadState, SettingsResetAtStartUpAreReportedOnce) {
  TestApp app;
  // The damage also loses the seeded flag, so this start seeds as a first run would.
  app.dir.put("settings.json", "{damaged");
  app.dir.put("favorites.json", one_favorite);
  app.start();
  EXPECT_EQ(app.dir.read("settings.json.corrupt"), "{damaged");
  EXPECT_EQ(app.dir.read("favorites.json"), one_favorite);  // seeded again, but never over a file
  auto first = app.load_state();
  EXPECT_EQ(first["recovered"], nlohmann::json::array({"settings.json"}));
  EXPECT_EQ(first["favorites"][0]["id"], "f");
  // The first load emptied the list of recoveries, so the second has nothing to tell.
  EXPECT_EQ(app.load_state()["recovered"], nlohmann::json::array());
}

TEST(LoadState, StartUpAndOwnResetsAreMergedInOrder) {
  TestApp app;
  // Recovered at start-up, as a legacy list may not hold a number. The two files put after start
  // are then recovered by the load.
  app.dir.put("favorites.json", "[1]");
  app.start();
  app.dir.put("settings.json", "[]");
  app.dir.put("favorites.json", "{}");
  auto reply = app.load_state();
  // Start-up's entry comes first, then the load's own in the order settings, favourites.
  // Favourites were recovered both times but are named once: plain appending would give three
  // entries.
  EXPECT_EQ(reply["recovered"], nlohmann::json::array({"favorites.json", "settings.json"}));
  EXPECT_TRUE(app->state<StartupRecovered>().lock()->empty());
}

TEST(LoadState, BothDamagedWhileRunningAreNotReseeded) {
  TestApp app;
  app.start();
  app.dir.put("settings.json", "1");
  app.dir.put("favorites.json", "2");
  auto reply = app.load_state();
  EXPECT_EQ(reply["recovered"], nlohmann::json::array({"settings.json", "favorites.json"}));
  // The reset settings have lost their seeded flag, yet the damaged favourites come back empty and
  // not as the first-run list.
  EXPECT_EQ(reply["favorites"], nlohmann::json::array());
  EXPECT_FALSE(app.dir.has("favorites.json"));
  // The recovered settings were seeded again by that load, so the missing favourites stay so.
  reply = app.load_state();
  EXPECT_EQ(reply["recovered"], nlohmann::json::array());
  EXPECT_EQ(reply["favorites"], nlohmann::json::array());
}

TEST(LoadState, AfterARecoveredFavoritesFileAtALaterStartTheListStaysEmpty) {
  TestApp app;
  // The settings are intact and say seeded, so the recovered favourites are not replaced by the
  // first-run list.
  app.dir.put("settings.json", settings_with(""));
  app.dir.put("favorites.json", "not json");
  app.start();
  auto reply = app.load_state();
  EXPECT_EQ(reply["recovered"], nlohmann::json::array({"favorites.json"}));
  EXPECT_EQ(reply["favorites"], nlohmann::json::array());
  EXPECT_EQ(app.load_state()["favorites"], nlohmann::json::array());
}

// A colour is either "#" with six hex digits in either case, or a name of 1 to 24 lower-case
// letters and hyphens. The name need not be a known one, as "a-b" passes. Anything else is
// reported as the default.
TEST(LoadState, ColoursAreCheckedAndOnlyLeftOut) {
  struct Case {
    std::string stored;
    std::string reported;
  };
  // clang-format off
  const std::vector<Case> cases{
      {"green-felt", "green-felt"}, {"#1f4a33", "#1f4a33"}, {"#1F4A33", "#1F4A33"},
      {"Copper", "copper"},         {"#1f4a3g", "copper"},  {"#1f4a3", "copper"},
      {"", "copper"},               {"a-b", "a-b"},         {std::string(24, 'z'), std::string(24, 'z')},
      {std::string(25, 'z'), "copper"}, {"green felt", "copper"}, {"\xC3\xA9", "copper"},
  };
  // clang-format on
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored);
    TestApp app;
    // dump quotes the text for JSON, so odd values still give a well-formed settings file and only
    // the colour check can refuse them.
    auto stored = nlohmann::json(c.stored).dump();
    auto file = settings_with(R"(,"diceColor":)" + stored + R"(,"trayColor":)" + stored);
    app.dir.put("settings.json", file);
    app.start();
    auto appearance = app.load_state()["appearance"];
    EXPECT_EQ(appearance["diceColor"], c.reported);
    // The table gives the dice colour. No case stores "copper" itself, so seeing it means the
    // value was refused, and the tray then has a default of its own.
    EXPECT_EQ(appearance["trayColor"], c.reported == "copper" ? "dark-felt" : c.reported);
    // The refused colour stays in the file; it is replaced only in the answer.
    EXPECT_EQ(app.dir.read("settings.json"), file);
  }
}

TEST(LoadState, LastCustomRollIsReportedOnlyWhenValid) {
  struct Case {
    std::string name;
    std::string expression;
    bool reported;
  };
  // The longest expression allowed; one more character is refused.
  const std::string max_expression(120, '1');
  // clang-format off
  const std::vector<Case> cases{
      {"", "1d20", true},
      {"", "   ", false},
      {"", "", false},
      {"", " \t" + max_expression + "\xE2\x80\x83", true},  // an em space is white space too
      {"", max_expression + "1", false},
      {std::string(36, 'n'), "1d20", true},
      {std::string(37, 'n'), "1d20", false},
      {[] {
         std::string name;
         // 36 two-byte letters make 72 bytes but 36 characters, which is just within the limit; 37
         // plain letters are over it.
         for (int i = 0; i < 36; ++i) name += "\xC3\xA9";
         return name;
       }(),
       "1d20", true},  // characters, not bytes
  };
  // clang-format on
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name + "|" + c.expression);
    TestApp app;
    auto roll =
        nlohmann::json{{"name", c.name}, {"expression", c.expression}, {"mode", "advantage"}};
    app.dir.put("settings.json", settings_with(R"(,"lastCustom":)" + roll.dump()));
    app.start();
    auto reported = app.load_state()["lastCustom"];
    if (c.reported) {
      EXPECT_EQ(reported, roll);
    } else {
      // An invalid roll is dropped as a whole; its name and mode are not reported without the
      // expression.
      EXPECT_TRUE(reported.is_null());
    }
  }
}

TEST(LoadState, SwitchesDefaultToOnAndKeepWhatIsStored) {
  TestApp app;
  app.dir.put(
      "settings.json",
      settings_with(
          R"(,"threeD":false,"diceSounds":false,"naturalOneSound":false,"allowLinks":false)"));
  app.start();
  auto reply = app.load_state();
  EXPECT_EQ(reply["threeD"], false);
  EXPECT_EQ(reply["sounds"]["dice"], false);
  // The one switch left out of the file, so its value comes from the default.
  EXPECT_EQ(reply["sounds"]["naturalTwenty"], true);
  EXPECT_EQ(reply["sounds"]["naturalOne"], false);
  EXPECT_EQ(reply["allowLinks"], false);
}

// A set, because directory iteration has no fixed order and two listings are compared.
std::set<std::string> names_in(const std::filesystem::path& dir) {
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    names.insert(entry.path().filename().string());
  }
  return names;
}

TEST(LoadState, MediaPresenceFollowsTheFileRules) {
  namespace fs = std::filesystem;
  // A picture is recognised by its first three bytes, FF D8 FF. The case without the marker
  // differs only in the third, and the short one ends before it.
  const std::string jpeg = "\xFF\xD8\xFF\xE0 rest";
  struct Case {
    const char* label;
    std::function<void(testing::DataDir&)> place;
    bool tray_image, natural_twenty, natural_one;
  };
  // clang-format off
  const std::vector<Case> cases{
      {"nothing", [](testing::DataDir&) {}, false, false, false},
      {"all three",
       [&](testing::DataDir& d) {
         d.put("tray-image.jpg", jpeg);
         d.put("natural-20-sound", "x");
         // Exactly the largest sound allowed; the oversized case below has one byte more. An empty
         // sound counts as absent, while one byte is enough.
         d.put("natural-1-sound", std::string(2097152, 's'));
       },
       true, true, true},
      {"picture at its limit", [&](testing::DataDir& d) { d.put("tray-image.jpg", jpeg + std::string(4194304 - jpeg.size(), 'j')); },
       true, false, false},
      {"picture over its limit", [&](testing::DataDir& d) { d.put("tray-image.jpg", jpeg + std::string(4194305 - jpeg.size(), 'j')); },
       false, false, false},
      {"picture without the marker", [](testing::DataDir& d) { d.put("tray-image.jpg", "\xFF\xD8\xFE rest"); },
       false, false, false},
      {"picture too short", [](testing::DataDir& d) { d.put("tray-image.jpg", "\xFF\xD8"); },
       false, false, false},
      {"empty and oversized sounds",
       [](testing::DataDir& d) {
         d.put("natural-1-sound", "");
         d.put("natural-20-sound", std::string(2097153, 's'));
       },
       false, false, false},
      {"directories in their place",
       [](testing::DataDir& d) {
         fs::create_directories(d / "tray-image.jpg");
         fs::create_directories(d / "natural-1-sound");
       },
       false, false, false},
      {"links are followed",
       [&](testing::DataDir& d) {
         d.put("picture", jpeg);
         fs::create_symlink(d / "picture", d / "tray-image.jpg");
         // The link leads nowhere, so it counts as no sound, while the picture's link is judged by
         // the file it points to.
         fs::create_symlink(d / "nowhere", d / "natural-1-sound");
       },
       true, false, false},
  };
  // clang-format on
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    TestApp app;
    c.place(app.dir);
    app.start();
    // Taken after start, because start-up writes files of its own; only the effect of load_state
    // is measured. Oversized or malformed media must stay where they are.
    auto before = names_in(app.dir.path());
    auto reply = app.load_state();
    EXPECT_EQ(reply["appearance"]["trayImage"], c.tray_image);
    EXPECT_EQ(reply["sounds"]["customNaturalTwenty"], c.natural_twenty);
    EXPECT_EQ(reply["sounds"]["customNaturalOne"], c.natural_one);
    EXPECT_EQ(names_in(app.dir.path()), before);  // nothing is removed or renamed
  }
}

TEST(LoadState, ReportsUnavailableFavoriteShortcuts) {
  TestApp app;
  app.start();
  // Set out of alphabetical order, so the check also shows that the answer keeps the stored order.
  app->state<shell::favorite_shortcuts::FavoriteShortcuts>().lock()->unavailable = {"b", "a"};
  EXPECT_EQ(app.load_state()["unavailableShortcuts"], nlohmann::json::array({"b", "a"}));
}

TEST(LoadState, StartUpHandsTheSwitchAndFavouritesToLinks) {
  TestApp app;
  app.dir.put("settings.json", settings_with(R"(,"allowLinks":false)"));
  app.dir.put("favorites.json", one_favorite);
  app.start();
  auto links = app->state<links::Links>().lock();
  EXPECT_FALSE(links->allow_links);
  // Links receive pairs of id and name; the expression and mode are not part of them.
  EXPECT_EQ(links->favorites,
            (std::vector<std::pair<std::string, std::string>>{{"f", "Fireball"}}));
}

TEST(LoadState, WithoutAHomeNothingIsTouched) {
  TestApp app;
  // Start-up has to finish without a data directory. Links then keep their defaults, and the error
  // appears only when load_state is asked.
  unsetenv("HOME");
  app.start();
  {
    // The inner scope releases this lock before load_state is invoked.
    auto links = app->state<links::Links>().lock();
    EXPECT_TRUE(links->allow_links);
    EXPECT_TRUE(links->favorites.empty());
  }
  auto reply = app.invoke("load_state");
  EXPECT_EQ(reply.kind, desktop::Reply::Kind::Error);
  EXPECT_EQ(reply.data, "unknown path");
  EXPECT_FALSE(std::filesystem::exists(app.dir.path()));
}

}  // namespace
}  // namespace quillmar::persist
