// The private runtime directory: the session's when it is private, else our own fallback made
// or tightened to 0700; a link, a file or another user's directory is refused.
#include "desktop/private_runtime_dir.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

namespace quillmar {
namespace {

namespace fs = std::filesystem;

// A temporary directory and the two variables the lookup reads, restored afterwards.
class PrivateRuntimeDir : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp replaces the X characters in place, so it needs a writable string, which afterwards
    // holds the real path.
    std::string pattern = (fs::temp_directory_path() / "quillmar-runtime-test-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    root_ = pattern;
    save("XDG_RUNTIME_DIR", saved_runtime_);
    save("TMPDIR", saved_tmp_);
    // Both variables are saved before they are changed. Without a session directory the lookup
    // uses its fallback, and TMPDIR puts that inside this test's own root instead of the shared
    // temporary directory.
    unsetenv("XDG_RUNTIME_DIR");
    setenv("TMPDIR", root_.c_str(), 1);
  }
  // The error code overload is used so that a failed clean-up doesn't throw out of the teardown.
  void TearDown() override {
    restore("XDG_RUNTIME_DIR", saved_runtime_);
    restore("TMPDIR", saved_tmp_);
    std::error_code ignored;
    fs::remove_all(root_, ignored);
  }

  // Where the lookup is expected to put its own directory: for user id 1000, "quillmar-1000" under
  // TMPDIR.
  fs::path fallback() const { return root_ / ("quillmar-" + std::to_string(::getuid())); }
  fs::path make_dir(const std::string& name, mode_t mode) {
    fs::path path = root_ / name;
    EXPECT_EQ(::mkdir(path.c_str(), mode), 0);
    EXPECT_EQ(::chmod(path.c_str(), mode), 0);  // past the umask
    return path;
  }
  // lstat looks at the path itself and doesn't follow a link. The mask drops the file type and
  // keeps the permission bits, including the set-id and sticky ones.
  static mode_t mode_of(const fs::path& path) {
    struct stat info {};
    EXPECT_EQ(::lstat(path.c_str(), &info), 0);
    return info.st_mode & 07777;
  }

  fs::path root_;

 private:
  static void save(const char* name, std::optional<std::string>& into) {
    // An unset variable leaves the optional empty and restore then unsets it again, while one set
    // to empty text comes back as empty text.
    if (const char* value = std::getenv(name)) into = value;
  }
  static void restore(const char* name, const std::optional<std::string>& value) {
    if (value) {
      setenv(name, value->c_str(), 1);
    } else {
      unsetenv(name);
    }
  }
  std::optional<std::string> saved_runtime_;
  std::optional<std::string> saved_tmp_;
};

TEST_F(PrivateRuntimeDir, WithoutASessionDirectoryMakesItsOwn0700) {
  auto dir = desktop::private_runtime_dir();
  ASSERT_TRUE(dir) << dir.error();
  EXPECT_EQ(*dir, fallback().string());
  EXPECT_TRUE(fs::is_directory(fallback()));
  EXPECT_EQ(mode_of(fallback()), 0700u);
  // Found again as it is.
  EXPECT_EQ(desktop::private_runtime_dir().value(), fallback().string());
}

// The directory belongs to this user, so the lookup may correct its mode. A session directory with
// too wide a mode is refused instead, as the table below shows.
TEST_F(PrivateRuntimeDir, OwnFallbackOpenToOthersIsTightened) {
  make_dir(fallback().filename(), 0755);
  auto dir = desktop::private_runtime_dir();
  ASSERT_TRUE(dir) << dir.error();
  EXPECT_EQ(mode_of(fallback()), 0700u);
}

TEST_F(PrivateRuntimeDir, PrivateSessionDirectoryIsUsed) {
  fs::path session = make_dir("session", 0700);
  setenv("XDG_RUNTIME_DIR", session.c_str(), 1);
  EXPECT_EQ(desktop::private_runtime_dir().value(), session.string());
  // With a usable session directory the fallback must not even be created.
  EXPECT_FALSE(fs::exists(fallback()));
}

TEST_F(PrivateRuntimeDir, RelativeSessionDirectoryIsIgnored) {
  setenv("XDG_RUNTIME_DIR", "run/user", 1);
  EXPECT_EQ(desktop::private_runtime_dir().value(), fallback().string());
}

// Each case puts one obstacle at the session path or at the fallback path and expects an error
// that names that path and gives the reason.
TEST_F(PrivateRuntimeDir, RefusesWhatIsNotAPrivateDirectory) {
  enum class Obstacle { OpenToGroup, Link, File };
  struct Case {
    const char* label;
    Obstacle obstacle;
    bool session;  // set as XDG_RUNTIME_DIR, else in the fallback's place
    std::string expected;
  };
  const Case cases[] = {
      {"session open to the group", Obstacle::OpenToGroup, true, "is not private to this user"},
      {"session a link", Obstacle::Link, true, "cannot be opened"},
      {"fallback a link", Obstacle::Link, false, "cannot be opened"},
      {"fallback a file", Obstacle::File, false, "cannot be opened"},
  };
  // Private in itself, so a refusal of a link to it can only come from the link and not from the
  // target's mode.
  fs::path target = make_dir("target", 0700);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    fs::path path = c.session ? root_ / "session" : fallback();
    std::error_code ignored;
    // Cases share the two paths, so the previous obstacle has to go first. For a link this removes
    // the link and leaves the target.
    fs::remove_all(path, ignored);
    switch (c.obstacle) {
      case Obstacle::OpenToGroup: make_dir(path.filename(), 0750); break;
      case Obstacle::Link: fs::create_directory_symlink(target, path); break;
      case Obstacle::File: std::ofstream(path) << "obstacle"; break;
    }
    if (c.session) {
      setenv("XDG_RUNTIME_DIR", path.c_str(), 1);
    } else {
      // With no session directory set, the lookup moves on to the fallback, where the obstacle is.
      unsetenv("XDG_RUNTIME_DIR");
    }
    auto dir = desktop::private_runtime_dir();
    ASSERT_FALSE(dir);
    // The message has to begin with the full path. The space after it makes sure that the path
    // ends there.
    EXPECT_EQ(dir.error().rfind("the runtime directory " + path.string() + " ", 0), 0u)
        << dir.error();
    EXPECT_NE(dir.error().find(c.expected), std::string::npos) << dir.error();
    // The session's directory is reported, never changed; nor is what a link points to.
    if (c.obstacle == Obstacle::OpenToGroup) {
      EXPECT_EQ(mode_of(path), 0750u);
    }
    EXPECT_EQ(mode_of(target), 0700u);
  }
}

TEST_F(PrivateRuntimeDir, RefusesAnotherUsersDirectory) {
  // Only root can give a directory away.
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to make a directory owned by another user";
  for (bool session : {true, false}) {
    SCOPED_TRACE(session ? "session" : "fallback");
    // The mode is the accepted 0700 in both rounds, so the owner is the only thing left to refuse.
    fs::path path = session ? make_dir("session", 0700) : make_dir(fallback().filename(), 0700);
    // Any user id other than our own will do. The -1 leaves the group unchanged.
    ASSERT_EQ(::chown(path.c_str(), ::getuid() + 4242, static_cast<gid_t>(-1)), 0);
    if (session) {
      setenv("XDG_RUNTIME_DIR", path.c_str(), 1);
    } else {
      unsetenv("XDG_RUNTIME_DIR");
    }
    auto dir = desktop::private_runtime_dir();
    ASSERT_FALSE(dir);
    EXPECT_NE(dir.error().find("is not private to this user"), std::string::npos) << dir.error();
  }
}

}  // namespace
}  // namespace quillmar
