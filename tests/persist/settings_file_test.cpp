/*
 * Checks how settings.json is read, upgraded, set aside and written, in fresh data directories. A
 * table of file contents runs through load_settings, and the resulting status decides what must be
 * on disk: a Loaded file is untouched, a Migrated one is rewritten in the current form, and a
 * Recovered one is moved to settings.json.corrupt while defaults are returned. Further tests fix
 * the exact output of write_settings, show that read_current_settings changes nothing, and put
 * links, directories and a pipe in the file's place.
 */
#include "persist/settings_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <functional>

#include "data_files.h"
#include "persist/persisted_json.h"

namespace quillmar::persist {
namespace {

using testing::DataDir;

// The start of a version 2 object, without its braces. The shortcut equals the default one, so
// only `seeded` differs from a default Settings.
const std::string current_head = R"("schemaVersion":2,"shortcut":"Alt+Shift+D","seeded":true)";

struct SettingsCase {
  const char* label;
  std::string bytes;
  LoadStatus status;
  std::function<void(Settings&)> expected;  // applied to the default settings
};

// `more` must be empty or begin with a comma, because it lands straight after the last member.
std::string current(const std::string& more) { return "{" + current_head + more + "}"; }
void seeded(Settings& s) { s.seeded = true; }

// A missing schemaVersion counts as 0. Versions 0 and 1 are migrated, 2 is loaded, and other
// values, 2.0, 2e0 and "2" among them, are recovered. Version 1 must have `seeded`, while version
// 0 falls back to the default. One bad value spoils the whole file, even 1e400 under an unknown
// key, so the recovered cases expect plain defaults and keep nothing that was readable.
std::vector<SettingsCase> settings_cases() {
  return {
      {"current, minimal", current(""), LoadStatus::Loaded, seeded},
      {"current, every field",
       R"({"schemaVersion":2,"shortcut":" Ctrl+K ","seeded":true,"threeD":false,
           "lastUpdateCheck":18446744073709551615,"diceColor":"ruby","trayColor":"#1F4A33",
           "diceSounds":false,"naturalTwentySound":true,"naturalOneSound":false,
           "allowLinks":false,"discordName":"Ana","lastCustom":{"name":"","expression":" 1d20 ",
           "mode":"advantage"}})",
       LoadStatus::Loaded,
       [](Settings& s) {
         // Texts are kept as they come, surrounding spaces included.
         s.shortcut = " Ctrl+K ";
         s.seeded = true;
         s.three_d = false;
         // The largest unsigned 64-bit value; one more is among the recovered cases.
         s.last_update_check = 18446744073709551615ull;
         s.dice_color = "ruby";
         s.tray_color = "#1F4A33";
         s.dice_sounds = false;
         s.natural_twenty_sound = true;
         s.natural_one_sound = false;
         s.allow_links = false;
         s.discord_name = "Ana";
         s.last_custom = LastCustom{"", " 1d20 ", RollMode::Advantage};
       }},
      {"null is absent", current(R"(,"threeD":null,"diceColor":null,"lastCustom":null)"),
       LoadStatus::Loaded, seeded},
      {"unknown keys ignored, case counts",
       current(R"(,"Seeded":false,"future":{"deep":[1,2,{"x":null}]})"), LoadStatus::Loaded,
       seeded},
      {"the last of two equal keys counts", current(R"(,"shortcut":"Ctrl+1","shortcut":"Ctrl+2")"),
       LoadStatus::Loaded,
       [](Settings& s) {
         s.seeded = true;
         s.shortcut = "Ctrl+2";
       }},
      {"last custom roll as an array, mode as a one-key object",
       current(R"(,"lastCustom":["n","2d6",{"disadvantage":null}])"), LoadStatus::Loaded,
       [](Settings& s) {
         s.seeded = true;
         s.last_custom = LastCustom{"n", "2d6", RollMode::Disadvantage};
       }},
      {"empty object is version 0", "{}", LoadStatus::Migrated, [](Settings&) {}},
      {"-0 is version 0", R"({"schemaVersion":-0,"seeded":true})", LoadStatus::Migrated, seeded},
      {"version 0 keeps what it has, threeD asked again",
       R"({"shortcut":"Ctrl+K","seeded":true,"threeD":true,"diceColor":"ruby"})",
       LoadStatus::Migrated,
       [](Settings& s) {
         // three_d stays unset although the file says true: migration drops that answer and keeps
         // the rest.
         s.shortcut = "Ctrl+K";
         s.seeded = true;
         s.dice_color = "ruby";
       }},
      {"version 1 loses threeD",
       R"({"schemaVersion":1,"shortcut":"A","seeded":true,"threeD":true})", LoadStatus::Migrated,
       [](Settings& s) {
         s.shortcut = "A";
         s.seeded = true;
       }},
      {"version 1 without seeded", R"({"schemaVersion":1,"shortcut":"A"})", LoadStatus::Recovered,
       [](Settings&) {}},
      {"newer schema", R"({"schemaVersion":3,"shortcut":"A","seeded":true})", LoadStatus::Recovered,
       [](Settings&) {}},
      {"negative version", R"({"schemaVersion":-1})", LoadStatus::Recovered, [](Settings&) {}},
      {"version with a fraction", R"({"schemaVersion":2.0})", LoadStatus::Recovered,
       [](Settings&) {}},
      {"version with an exponent", R"({"schemaVersion":2e0})", LoadStatus::Recovered,
       [](Settings&) {}},
      {"version as a text", R"({"schemaVersion":"2"})", LoadStatus::Recovered, [](Settings&) {}},
      {"huge version", R"({"schemaVersion":99999999999999999999999})", LoadStatus::Recovered,
       [](Settings&) {}},
      {"a number beyond a double", current(R"(,"x":1e400)"), LoadStatus::Recovered,
       [](Settings&) {}},
      {"update check with a fraction", current(R"(,"lastUpdateCheck":1.5)"), LoadStatus::Recovered,
       [](Settings&) {}},
      {"update check negative", current(R"(,"lastUpdateCheck":-1)"), LoadStatus::Recovered,
       [](Settings&) {}},
      {"update check beyond u64", current(R"(,"lastUpdateCheck":18446744073709551616)"),
       LoadStatus::Recovered, [](Settings&) {}},
      {"switch of the wrong type", current(R"(,"diceSounds":"true")"), LoadStatus::Recovered,
       [](Settings&) {}},
      {"required member missing", R"({"schemaVersion":2,"shortcut":"A"})", LoadStatus::Recovered,
       [](Settings&) {}},
      {"last custom roll without mode", current(R"(,"lastCustom":{"name":"","expression":"1"})"),
       LoadStatus::Recovered, [](Settings&) {}},
      {"last custom roll with an unknown mode", current(R"(,"lastCustom":["","1","Normal"])"),
       LoadStatus::Recovered, [](Settings&) {}},
      {"syntax error", R"({"schemaVersion":2,)", LoadStatus::Recovered, [](Settings&) {}},
      {"trailing characters", current("") + " x", LoadStatus::Recovered, [](Settings&) {}},
      {"invalid UTF-8 in a text", current(",\"discordName\":\"\xC3\x28\""), LoadStatus::Recovered,
       [](Settings&) {}},
      {"an unpaired surrogate", current(R"(,"discordName":"\ud800")"), LoadStatus::Recovered,
       [](Settings&) {}},
      {"empty file", "", LoadStatus::Recovered, [](Settings&) {}},
      {"a list", "[]", LoadStatus::Recovered, [](Settings&) {}},
      {"null", "null", LoadStatus::Recovered, [](Settings&) {}},
      {"deep nesting", current(",\"x\":" + std::string(100000, '[') + std::string(100000, ']')),
       LoadStatus::Recovered, [](Settings&) {}},
  };
}

TEST(SettingsFile, LoadsMigratesOrRecoversEachForm) {
  for (const auto& c : settings_cases()) {
    SCOPED_TRACE(c.label);
    // A new directory for each case, so that a set-aside file from one case cannot be taken for
    // another's.
    DataDir dir;
    dir.put("settings.json", c.bytes);
    Settings expected;
    // The case edits a default object, so an empty function means that defaults are expected
    // throughout.
    c.expected(expected);

    auto loaded = load_settings(dir.path());
    EXPECT_EQ(loaded.status, c.status);
    EXPECT_EQ(loaded.settings, expected);
    switch (c.status) {
      case LoadStatus::Loaded:
        EXPECT_EQ(dir.read("settings.json"), c.bytes);
        EXPECT_FALSE(dir.has("settings.json.corrupt"));
        break;
      case LoadStatus::Migrated:
        // Compared with the writer's own output, whose bytes are fixed separately in
        // WritesTheExactForm.
        EXPECT_EQ(dir.read("settings.json"), persisted_text(settings_json(expected)));
        break;
      case LoadStatus::Recovered:
        EXPECT_FALSE(dir.has("settings.json"));
        // The file is set aside unchanged: its bytes must equal the input, even where they are not
        // valid JSON or UTF-8.
        EXPECT_EQ(dir.read("settings.json.corrupt"), c.bytes);
        break;
      // No case expects Absent, since a file is put in place before each load; the missing file
      // has its own test.
      case LoadStatus::Absent: break;
    }
    EXPECT_FALSE(dir.has("settings.json.tmp"));
  }
}

TEST(SettingsFile, MissingFileGivesDefaultsAndCreatesNothing) {
  DataDir dir;
  auto loaded = load_settings(dir.path());
  EXPECT_EQ(loaded.status, LoadStatus::Absent);
  EXPECT_EQ(loaded.settings, Settings{});
  // Not even the directory may appear, neither from the load nor from the read that follows.
  EXPECT_FALSE(std::filesystem::exists(dir.path()));
  EXPECT_FALSE(read_current_settings(dir.path()));
  EXPECT_FALSE(std::filesystem::exists(dir.path()));
}

TEST(SettingsFile, WritesTheExactForm) {
  DataDir dir;
  // Optional members that are unset are left out, except threeD, which is written as null. No
  // newline follows the closing brace.
  ASSERT_TRUE(write_settings(dir.path(), Settings{}));
  EXPECT_EQ(dir.read("settings.json"),
            "{\n  \"schemaVersion\": 2,\n  \"shortcut\": \"Alt+Shift+D\",\n  \"seeded\": false,\n"
            "  \"threeD\": null\n}");

  Settings full;
  full.seeded = true;
  full.three_d = true;
  full.last_update_check = 1700000000;
  full.dice_color = "#A1b2C3";
  full.tray_color = "green-felt";
  full.dice_sounds = true;
  full.natural_twenty_sound = false;
  full.natural_one_sound = true;
  full.allow_links = false;
  full.discord_name = "Zoë \"Z\" \\ \x01\x1f\x7f/\xF0\x9F\x8E\xB2";
  full.last_custom = LastCustom{"Sneak", " 1d20+3 ", RollMode::Disadvantage};
  ASSERT_TRUE(write_settings(dir.path(), full));
  EXPECT_EQ(dir.read("settings.json"),
            "{\n"
            "  \"schemaVersion\": 2,\n"
            "  \"shortcut\": \"Alt+Shift+D\",\n"
            "  \"seeded\": true,\n"
            "  \"threeD\": true,\n"
            "  \"lastUpdateCheck\": 1700000000,\n"
            "  \"diceColor\": \"#A1b2C3\",\n"
            "  \"trayColor\": \"green-felt\",\n"
            "  \"diceSounds\": true,\n"
            "  \"naturalTwentySound\": false,\n"
            "  \"naturalOneSound\": true,\n"
            "  \"allowLinks\": false,\n"
            "  \"discordName\": \"Zoë \\\"Z\\\" \\\\ \\u0001\\u001f\x7f/\xF0\x9F\x8E\xB2\",\n"
            "  \"lastCustom\": {\n"
            "    \"name\": \"Sneak\",\n"
            "    \"expression\": \" 1d20+3 \",\n"
            "    \"mode\": \"disadvantage\"\n"
            "  }\n"
            "}");
  // Reading the file back must restore each field, including the control characters and the spaces
  // in the expression.
  EXPECT_EQ(load_settings(dir.path()).settings, full);
}

TEST(SettingsFile, UnknownKeyIsDroppedByTheNextWrite) {
  DataDir dir;
  // The load accepts the unknown key but does not carry it into Settings, so the write has nothing
  // to put back.
  dir.put("settings.json", current(R"(,"future":1)"));
  auto loaded = load_settings(dir.path());
  ASSERT_EQ(loaded.status, LoadStatus::Loaded);
  ASSERT_TRUE(write_settings(dir.path(), loaded.settings));
  EXPECT_EQ(dir.read("settings.json")->find("future"), std::string::npos);
}

TEST(SettingsFile, ReadCurrentSettingsNeverChangesTheFile) {
  DataDir dir;
  // A valid version 1 file, which load_settings would migrate. This read gives nothing for it
  // instead, and must neither rewrite it nor, further down, set the broken file aside.
  const std::string old = R"({"schemaVersion":1,"shortcut":"A","seeded":true,"discordName":"x"})";
  dir.put("settings.json", old);
  EXPECT_FALSE(read_current_settings(dir.path()));
  EXPECT_EQ(dir.read("settings.json"), old);

  dir.put("settings.json", "{broken");
  EXPECT_FALSE(read_current_settings(dir.path()));
  EXPECT_EQ(dir.read("settings.json"), "{broken");
  EXPECT_FALSE(dir.has("settings.json.corrupt"));

  dir.put("settings.json", current(R"(,"discordName":"Ana")"));
  auto settings = read_current_settings(dir.path());
  ASSERT_TRUE(settings);
  EXPECT_EQ(settings->discord_name, "Ana");
}

TEST(SettingsFile, RecoveryReplacesAnOlderCorruptFile) {
  DataDir dir;
  // Only one set-aside file is kept: the newer damage takes the place of the older.
  dir.put("settings.json.corrupt", "older damage");
  dir.put("settings.json", "newer damage");
  EXPECT_EQ(load_settings(dir.path()).status, LoadStatus::Recovered);
  EXPECT_EQ(dir.read("settings.json.corrupt"), "newer damage");
}

TEST(SettingsFile, FailedSetAsideLeavesTheFileForTheNextLoad) {
  DataDir dir;
  dir.put("settings.json", "damage");
  // Blocking the .corrupt name makes the move fail. The caller still gets Recovered and the
  // defaults, and the damaged file stays where it is.
  testing::put_obstacle(dir / "settings.json.corrupt");
  auto loaded = load_settings(dir.path());
  EXPECT_EQ(loaded.status, LoadStatus::Recovered);
  EXPECT_EQ(loaded.settings, Settings{});
  EXPECT_EQ(dir.read("settings.json"), "damage");
  // The next write replaces it.
  ASSERT_TRUE(write_settings(dir.path(), Settings{}));
  EXPECT_EQ(load_settings(dir.path()).status, LoadStatus::Loaded);
}

TEST(SettingsFile, WhatStandsInTheFilesPlace) {
  namespace fs = std::filesystem;
  {
    SCOPED_TRACE("a directory is set aside");
    DataDir dir;
    // A directory cannot be read as a file, and it is moved away whole, just as damaged content
    // is.
    fs::create_directories(dir / "settings.json");
    EXPECT_EQ(load_settings(dir.path()).status, LoadStatus::Recovered);
    EXPECT_TRUE(fs::is_directory(dir / "settings.json.corrupt"));
  }
  {
    SCOPED_TRACE("a dangling link is no file");
    DataDir dir;
    fs::create_directories(dir.path());
    // The link's target does not exist, so opening it looks the same as a missing file.
    fs::create_symlink(dir / "nowhere", dir / "settings.json");
    EXPECT_EQ(load_settings(dir.path()).status, LoadStatus::Absent);
    // The write replaces the link itself.
    ASSERT_TRUE(write_settings(dir.path(), Settings{}));
    EXPECT_FALSE(fs::is_symlink(dir / "settings.json"));
    // A write that followed the link would have created its target.
    EXPECT_FALSE(fs::exists(dir / "nowhere"));
  }
  {
    SCOPED_TRACE("a link loop is set aside");
    DataDir dir;
    fs::create_directories(dir.path());
    // The link points to itself, so following it never reaches a file. Unlike the dangling link
    // this counts as damage, and the link itself is renamed.
    fs::create_symlink(dir / "settings.json", dir / "settings.json");
    EXPECT_EQ(load_settings(dir.path()).status, LoadStatus::Recovered);
    EXPECT_TRUE(fs::is_symlink(dir / "settings.json.corrupt"));
  }
  {
    SCOPED_TRACE("a link to a good file is followed");
    DataDir dir;
    dir.put("elsewhere.json", current(R"(,"shortcut":"Ctrl+L")"));
    fs::create_symlink(dir / "elsewhere.json", dir / "settings.json");
    auto loaded = load_settings(dir.path());
    EXPECT_EQ(loaded.status, LoadStatus::Loaded);
    EXPECT_EQ(loaded.settings.shortcut, "Ctrl+L");
  }
  {
    SCOPED_TRACE("a pipe does not stall the load");
    DataDir dir;
    fs::create_directories(dir.path());
    // Opening a pipe for reading normally blocks until something opens it for writing. Nothing
    // does so here, so a plain blocking open would hang the test.
    ASSERT_EQ(mkfifo((dir / "settings.json").c_str(), 0600), 0);
    EXPECT_EQ(load_settings(dir.path()).status, LoadStatus::Recovered);
  }
}

}  // namespace
}  // namespace quillmar::persist
