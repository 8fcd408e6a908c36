/*
 * Puts favourites files of many forms on disk, loads them, and checks the returned list, the
 * status and what the load left on disk. A current file is only read, a legacy list is converted
 * and written back, and an unreadable file is moved aside with an empty list in its place. The
 * remaining tests cover a missing file, the exact text that is written, and a conversion that
 * cannot be saved.
 */
#include "persist/favorites_file.h"

#include <gtest/gtest.h>

#include "data_files.h"
#include "first_run.h"
#include "persist/persisted_json.h"

namespace quillmar::persist {
namespace {

using testing::DataDir;

// A favourite in normal mode with no damage, critical or shortcut, so that a case names only the
// values it is about.
Favorite plain(std::string id, std::string name = "N", std::string expression = "1d20") {
  return Favorite{
      std::move(id), std::move(name), std::move(expression), RollMode::Normal, {}, {}, {}};
}

// The status also decides which check of the disk follows the load, so a case needs no separate
// field for it.
struct FavoritesCase {
  const char* label;
  std::string bytes;
  LoadStatus status;
  std::vector<Favorite> expected;
};

// Wraps a list in the current form. The legacy form is the bare array without this object, and
// that difference tells the two apart.
std::string versioned(const std::string& list) {
  return R"({"schemaVersion":1,"favorites":)" + list + "}";
}

// A favourite may be an object or an array of its values in order. The array needs the first four
// and takes at most seven, so three or eight values are refused. In an object an unknown key is
// ignored, and the last of two equal keys wins. A mode is its lower-case name or an object with
// that one key and null. One bad entry costs the whole list: a legacy list of one good favourite
// and the number 3 loads as empty.
std::vector<FavoritesCase> favorites_cases() {
  // Every optional value is set here, and the object form and the array form must both give this
  // same favourite.
  Favorite full{"a", "Sword", "1d20+5", RollMode::Advantage, "1d8", "2d8", "Ctrl+1"};
  // clang-format off
  return {
      {"current", versioned(R"([{"id":"a","name":"Sword","expression":"1d20+5","mode":"advantage",
         "damage":"1d8","critical":"2d8","shortcut":"Ctrl+1","extra":true}])"),
       LoadStatus::Loaded, {full}},
      {"empty list", versioned("[]"), LoadStatus::Loaded, {}},
      {"null damage is no damage",
       versioned(R"([{"id":"x","name":"N","expression":"1d20","mode":"normal","damage":null}])"),
       LoadStatus::Loaded, {plain("x")}},
      {"the last of two equal keys counts",
       versioned(R"([{"id":"x","id":"y","name":"N","expression":"1d20","mode":"normal"}])"),
       LoadStatus::Loaded, {plain("y")}},
      {"a favourite as its values, optional ones left off",
       versioned(R"([["x","N","1d20","normal"],["a","Sword","1d20+5",{"advantage":null},"1d8","2d8","Ctrl+1"]])"),
       LoadStatus::Loaded, {plain("x"), full}},
      {"nothing is checked or trimmed",
       versioned(R"([{"id":"","name":" ","expression":"","mode":"normal","shortcut":"nonsense"},
                     {"id":"","name":" ","expression":"","mode":"normal"}])"),
       LoadStatus::Loaded,
       {Favorite{"", " ", "", RollMode::Normal, {}, {}, "nonsense"},
        Favorite{"", " ", "", RollMode::Normal, {}, {}, {}}}},
      {"legacy list gets numbered ids",
       R"([{"id":"mine","name":"A","expression":"1d4","mode":"normal"},{"name":"B","expression":"1d6","mode":"normal"}])",
       LoadStatus::Migrated, {plain("fav-1", "A", "1d4"), plain("fav-2", "B", "1d6")}},
      {"empty legacy list", "[]", LoadStatus::Migrated, {}},
      {"legacy list with a number", R"([{"name":"A","expression":"1d4","mode":"normal"},3])",
       LoadStatus::Recovered, {}},
      {"legacy favourite without mode", R"([{"name":"A","expression":"1d4"}])",
       LoadStatus::Recovered, {}},
      {"newer schema", R"({"schemaVersion":2,"favorites":[]})", LoadStatus::Recovered, {}},
      {"version 0", R"({"schemaVersion":0,"favorites":[]})", LoadStatus::Recovered, {}},
      {"version 1.0", R"({"schemaVersion":1.0,"favorites":[]})", LoadStatus::Recovered, {}},
      {"version as a text", R"({"schemaVersion":"1","favorites":[]})", LoadStatus::Recovered, {}},
      {"no favorites member", R"({"schemaVersion":1})", LoadStatus::Recovered, {}},
      {"no version", R"({"favorites":[]})", LoadStatus::Recovered, {}},
      {"empty object", "{}", LoadStatus::Recovered, {}},
      {"favourite without mode", versioned(R"([{"id":"x","name":"N","expression":"1d20"}])"),
       LoadStatus::Recovered, {}},
      {"mode with a capital", versioned(R"([{"id":"x","name":"N","expression":"1","mode":"Advantage"}])"),
       LoadStatus::Recovered, {}},
      {"mode object with a value", versioned(R"([["x","N","1",{"normal":1}]])"),
       LoadStatus::Recovered, {}},
      {"mode object with two keys", versioned(R"([["x","N","1",{"normal":null,"advantage":null}]])"),
       LoadStatus::Recovered, {}},
      {"too few values", versioned(R"([["x","N","1d20"]])"), LoadStatus::Recovered, {}},
      {"too many values", versioned(R"([["x","N","1d20","normal",null,null,null,null]])"),
       LoadStatus::Recovered, {}},
      {"a number as a name", versioned(R"([{"id":"x","name":7,"expression":"1","mode":"normal"}])"),
       LoadStatus::Recovered, {}},
      {"a text", R"("favorites")", LoadStatus::Recovered, {}},
      {"null", "null", LoadStatus::Recovered, {}},
      {"syntax error", "[{", LoadStatus::Recovered, {}},
      {"invalid UTF-8", versioned("[[\"\xFF\",\"N\",\"1\",\"normal\"]]"), LoadStatus::Recovered,
       {}},
  };
}
// clang-format on

TEST(FavoritesFile, LoadsConvertsOrRecoversEachForm) {
  for (const auto& c : favorites_cases()) {
    SCOPED_TRACE(c.label);
    DataDir dir;
    dir.put("favorites.json", c.bytes);
    auto loaded = load_favorites(dir.path());
    EXPECT_EQ(loaded.status, c.status);
    // Holds for recovered files as well: the empty list that replaces a damaged or newer file
    // already carries the current version.
    EXPECT_EQ(loaded.favorites.schema_version, 1u);
    EXPECT_EQ(loaded.favorites.favorites, c.expected);
    // Loaded files must keep their exact bytes, so a load never tidies up spacing, unknown keys or
    // duplicates.
    switch (c.status) {
      case LoadStatus::Loaded: EXPECT_EQ(dir.read("favorites.json"), c.bytes); break;
      case LoadStatus::Migrated:
        // The file on disk must hold the very list that was returned. The first legacy entry has
        // the id "mine" but becomes "fav-1", so ids are given by position and stored ones are
        // dropped.
        EXPECT_EQ(dir.read("favorites.json"), persisted_text(favorites_json(loaded.favorites)));
        break;
      case LoadStatus::Recovered:
        EXPECT_FALSE(dir.has("favorites.json"));
        // The damaged bytes are kept unchanged under the new name, so the user's data can still be
        // looked at.
        EXPECT_EQ(dir.read("favorites.json.corrupt"), c.bytes);
        break;
      // No case in the table expects this; a missing file has its own test below.
      case LoadStatus::Absent: break;
    }
  }
}

TEST(FavoritesFile, MissingFileIsAnEmptyList) {
  DataDir dir;
  auto loaded = load_favorites(dir.path());
  EXPECT_EQ(loaded.status, LoadStatus::Absent);
  EXPECT_TRUE(loaded.favorites.favorites.empty());
  // Reading must not create the data directory as a side effect.
  EXPECT_FALSE(std::filesystem::exists(dir.path()));
}

TEST(FavoritesFile, WritesTheExactForm) {
  DataDir dir;
  ASSERT_TRUE(write_favorites(dir.path(), Favorites{1, {}}));
  // Pins the two-space indent, the key order and the missing final newline.
  EXPECT_EQ(dir.read("favorites.json"), "{\n  \"schemaVersion\": 1,\n  \"favorites\": []\n}");

  ASSERT_TRUE(write_favorites(dir.path(), Favorites{1, seed_favorites()}));
  // Compared with a stored first-run file, so a change in the seeded favourites or in the layout
  // shows up here.
  EXPECT_EQ(dir.read("favorites.json"), testing::first_run_file("favorites.json"));

  // The shortcut is set while damage and critical are empty, so the round trip shows that absent
  // optional values stay absent and are not mixed up with the one present.
  Favorite shortcut_only{"id", "n", "e", RollMode::Disadvantage, {}, {}, "Alt+1"};
  ASSERT_TRUE(write_favorites(dir.path(), Favorites{1, {shortcut_only}}));
  auto loaded = load_favorites(dir.path());
  EXPECT_EQ(loaded.status, LoadStatus::Loaded);
  EXPECT_EQ(loaded.favorites.favorites, std::vector<Favorite>{shortcut_only});
}

TEST(FavoritesFile, FailedLegacyWriteStillGivesTheList) {
  DataDir dir;
  const std::string legacy = R"([{"name":"A","expression":"1d4","mode":"normal"}])";
  dir.put("favorites.json", legacy);
  // The conversion is written through this temporary name, so blocking it fails the write but not
  // the load. The caller still gets "fav-1", and the legacy bytes remain for another try.
  testing::put_obstacle(dir / "favorites.json.tmp");
  auto loaded = load_favorites(dir.path());
  EXPECT_EQ(loaded.status, LoadStatus::Migrated);
  EXPECT_EQ(loaded.favorites.favorites, std::vector<Favorite>{plain("fav-1", "A", "1d4")});
  EXPECT_EQ(dir.read("favorites.json"), legacy);
}

}  // namespace
}  // namespace quillmar::persist
