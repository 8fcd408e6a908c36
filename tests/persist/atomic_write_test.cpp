// The atomic writes under every persisted file, made to fail with obstacles: CI runs as root,
// where permission bits stop nothing.
#include <gtest/gtest.h>

#include <filesystem>

#include "data_files.h"
#include "persist/favorites_file.h"
#include "persist/file_io.h"
#include "persist/media_files.h"
#include "persist/settings_file.h"

namespace quillmar::persist {
namespace {

namespace fs = std::filesystem;
using testing::DataDir;
using testing::put_obstacle;

// Kept as exact text because the failure tests compare the file byte for byte afterwards.
const std::string old_settings = R"({"schemaVersion":2,"shortcut":"Old","seeded":true})";

// Differs from old_settings in its shortcut and leaves the other fields at their defaults, so
// comparing a loaded record with it checks those fields too.
Settings changed() {
  Settings s;
  s.shortcut = "New";
  return s;
}

TEST(AtomicWrite, CreatesTheDirectoryAndLeavesNoTemporaryFile) {
  DataDir dir;
  ASSERT_TRUE(write_settings(dir.path(), changed()));
  EXPECT_EQ(load_settings(dir.path()).settings, changed());
  // The first entry is settings.json and the next line counts exactly one, so together they rule
  // out a leftover under whatever name.
  EXPECT_EQ(fs::directory_iterator(dir.path())->path().filename(), "settings.json");
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1);
}

TEST(AtomicWrite, LeftoverTemporaryFileIsReusedOrRemoved) {
  DataDir dir;
  // The leftover is far longer than the new settings. A write that reused it without cutting it
  // short would leave x bytes behind the JSON, and the load below would not give the changed
  // record.
  dir.put("settings.json.tmp", std::string(10000, 'x'));
  ASSERT_TRUE(write_settings(dir.path(), changed()));
  EXPECT_EQ(load_settings(dir.path()).settings, changed());
  EXPECT_FALSE(dir.has("settings.json.tmp"));

  dir.put("natural-1-sound.tmp", "stale");
  ASSERT_TRUE(write_media_file(dir.path(), "natural-1-sound", "new"));
  EXPECT_EQ(dir.read("natural-1-sound"), "new");
  EXPECT_FALSE(dir.has("natural-1-sound.tmp"));
}

TEST(AtomicWrite, FailureBeforeTheTemporaryFileLeavesTheTargetAlone) {
  for (auto leftover : {LeftoverTemporary::Reuse, LeftoverTemporary::Remove}) {
    DataDir dir;
    dir.put("settings.json", old_settings);
    // The obstacle is a directory that holds something, so it can be neither opened for writing
    // nor unlinked. Both leftover modes therefore fail before any new bytes exist.
    put_obstacle(dir / "settings.json.tmp");
    auto written = write_file_atomically(dir.path(), "settings.json", "new", leftover);
    ASSERT_FALSE(written);
    EXPECT_FALSE(written.error().empty());
    EXPECT_EQ(dir.read("settings.json"), old_settings);
  }
}

TEST(AtomicWrite, FailureAfterTheTemporaryFileRemovesIt) {
  for (auto leftover : {LeftoverTemporary::Reuse, LeftoverTemporary::Remove}) {
    DataDir dir;
    // The rename cannot replace a directory that holds something.
    put_obstacle(dir / "favorites.json");
    auto written = write_file_atomically(dir.path(), "favorites.json", "new", leftover);
    ASSERT_FALSE(written);
    // The temporary file is written in full here and only the rename fails, since a plain file
    // cannot take the place of a directory. The answer must be the rename's own error, not one
    // from the clean-up after it.
    EXPECT_EQ(written.error(), io_error_text(EISDIR));
    EXPECT_FALSE(dir.has("favorites.json.tmp"));
    EXPECT_TRUE(fs::is_directory(dir / "favorites.json" / "obstacle"));
  }
}

TEST(AtomicWrite, DirectoryThatCannotBeCreatedIsTheError) {
  DataDir dir;
  // A regular file stands at the data directory's own path, so creating the directory fails first.
  // It must still be a regular file at the end.
  testing::put_file(dir.path(), "a file where the directory must go");
  auto written = write_settings(dir.path(), changed());
  ASSERT_FALSE(written);
  EXPECT_FALSE(written.error().empty());
  EXPECT_TRUE(fs::is_regular_file(dir.path()));
}

TEST(AtomicWrite, TemporaryNameThatIsALinkIsNotFollowed) {
  DataDir dir;
  dir.put("elsewhere", "keep me");
  // Opening through this link would put the settings into "elsewhere", and renaming the link would
  // leave settings.json as a link to it.
  fs::create_symlink(dir / "elsewhere", dir / "settings.json.tmp");
  EXPECT_FALSE(write_settings(dir.path(), changed()));
  EXPECT_EQ(dir.read("elsewhere"), "keep me");
  EXPECT_FALSE(dir.has("settings.json"));
  // The link went with the failure, so the next write goes through.
  ASSERT_TRUE(write_settings(dir.path(), changed()));
  EXPECT_EQ(dir.read("elsewhere"), "keep me");
}

TEST(AtomicWrite, PipeAtTheTemporaryNameDoesNotStallTheWrite) {
  DataDir dir;
  fs::create_directories(dir.path());
  ASSERT_EQ(mkfifo((dir / "settings.json.tmp").c_str(), 0600), 0);
  // Nobody reads the pipe: opening it to write must not wait for a reader.
  EXPECT_FALSE(write_settings(dir.path(), changed()));
  EXPECT_FALSE(dir.has("settings.json"));
  // This succeeds only if the failed attempt above also took the pipe away.
  ASSERT_TRUE(write_settings(dir.path(), changed()));
  EXPECT_EQ(load_settings(dir.path()).settings, changed());
}

// Converting the old record and writing it back are separate outcomes: the caller gets the
// converted settings although the write fails. The version 1 bytes stay in place, so a later load
// can convert them again.
TEST(AtomicWrite, FailedMigrationWriteStillGivesTheMigratedRecord) {
  DataDir dir;
  const std::string v1 = R"({"schemaVersion":1,"shortcut":"A","seeded":true,"threeD":true})";
  dir.put("settings.json", v1);
  put_obstacle(dir / "settings.json.tmp");
  auto loaded = load_settings(dir.path());
  EXPECT_EQ(loaded.status, LoadStatus::Migrated);
  EXPECT_EQ(loaded.settings.shortcut, "A");
  EXPECT_EQ(dir.read("settings.json"), v1);
}

TEST(AtomicWrite, RemovingAMissingFileSucceeds) {
  DataDir dir;
  EXPECT_TRUE(remove_file(dir / "nothing"));
  // Even an empty directory is refused; only a missing name counts as already removed.
  fs::create_directories(dir / "a-directory");
  EXPECT_FALSE(remove_file(dir / "a-directory"));
}

}  // namespace
}  // namespace quillmar::persist
