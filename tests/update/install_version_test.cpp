/*
 * Runs install_version on a real folder tree and checks what is left on disk. Each test starts
 * from an InstalledFixture with 1.0.1 current, installs an archive built in memory, then looks at
 * the target of the current link, the program reached through it and the list of versions. Success
 * must switch to the new version and keep the old one; failure must change none of the three.
 */
#include "update/install_version.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "update_fixtures.h"

namespace quillmar::update {
namespace {

namespace fs = std::filesystem;
using fixtures::file;
using fixtures::folder;
using fixtures::InstalledFixture;
using fixtures::Member;
using fixtures::read_file;
using fixtures::tar_gz;

// The smallest archive the tests expect to be accepted: an executable `quillmar` at the top, plus
// a folder with a file. The content serves as a marker, so current_program() tells which install
// the link leads to.
std::string program_archive(const std::string& content) {
  return tar_gz({file("quillmar", content, 0755), folder("share"), file("share/a.txt", "a")});
}

TEST(InstallVersion, PutsTheVersionBesideTheOthersAndSwitchesCurrent) {
  InstalledFixture installed;
  auto done = install_version(installed.layout, "1.0.2", program_archive("program 1.0.2"));
  ASSERT_TRUE(done.ok()) << done.error();
  EXPECT_EQ(installed.current_target(), "versions/1.0.2");
  EXPECT_EQ(installed.current_program(), "program 1.0.2");
  EXPECT_EQ(read_file(installed.layout.version("1.0.1") / "quillmar"), "program 1.0.1");
  EXPECT_EQ(installed.versions(), (std::vector<std::string>{"1.0.1", "1.0.2"}));
  EXPECT_FALSE(fs::exists(installed.layout.root / ".current.new"));
}

TEST(InstallVersion, AFailureLeavesCurrentAndNoStaging) {
  // Each archive is wrong in one way. The link case points at an executable file inside the same
  // archive, so being a link is the only ground for refusing it.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"a member escaping", tar_gz({file("quillmar", "p", 0755), file("../x", "x")})},
      {"no program", tar_gz({file("README", "no program here")})},
      {"a program that cannot run", tar_gz({file("quillmar", "p", 0644)})},
      {"a folder for the program", tar_gz({folder("quillmar")})},
      {"a link for the program", tar_gz({fixtures::link("quillmar", "share/p"), folder("share"),
                                         file("share/p", "p", 0755)})},
      {"no archive", "not an archive"},
  };
  for (const auto& [why, archive] : cases) {
    // A new tree for each case, so that leftovers of one cannot affect the next.
    InstalledFixture installed;
    EXPECT_FALSE(install_version(installed.layout, "1.0.2", archive).ok()) << why;
    EXPECT_EQ(installed.current_target(), "versions/1.0.1") << why;
    EXPECT_EQ(installed.current_program(), "program 1.0.1") << why;
    EXPECT_EQ(installed.versions(), (std::vector<std::string>{"1.0.1"})) << why;
    // Where `../x` would land if it were unpacked in a folder directly under versions.
    EXPECT_FALSE(fs::exists(installed.layout.versions() / "x")) << why;
  }
}

// As a killed install leaves them: a half-filled staging folder and a link not yet renamed.
TEST(InstallVersion, CleansWhatAnInterruptedInstallLeft) {
  InstalledFixture installed;
  fixtures::write_file(installed.layout.staging() / "quillmar", "half");
  fs::create_directory_symlink("versions/nowhere", installed.layout.root / ".current.new");
  ASSERT_TRUE(install_version(installed.layout, "1.0.2", program_archive("program 1.0.2")).ok());
  EXPECT_EQ(installed.current_program(), "program 1.0.2");
  EXPECT_EQ(installed.versions(), (std::vector<std::string>{"1.0.1", "1.0.2"}));
  // The planted link points at a folder that does not exist. A plain exists() follows links and
  // would report false even with the link still there; symlink_status looks at the link itself.
  EXPECT_FALSE(fs::exists(fs::symlink_status(installed.layout.root / ".current.new")));
}

TEST(InstallVersion, ReplacesAnEarlierCopyOfTheSameVersion) {
  InstalledFixture installed;
  ASSERT_TRUE(install_version(installed.layout, "1.0.2", program_archive("first")).ok());
  // By now 1.0.2 is the current version, so this replaces the very folder the link points to.
  ASSERT_TRUE(install_version(installed.layout, "1.0.2", program_archive("second")).ok());
  EXPECT_EQ(installed.current_program(), "second");
  EXPECT_EQ(installed.versions(), (std::vector<std::string>{"1.0.1", "1.0.2"}));
}

TEST(InstallVersion, RefusesAFolderNameThatIsNoVersion) {
  // As a folder name, "" or "." would mean the versions folder itself, ".." its parent and "a/b" a
  // nested path. The archive is a good one, so the refusal has to come from the name.
  for (const char* version : {"", ".", "..", ".staging", "a/b"}) {
    InstalledFixture installed;
    EXPECT_FALSE(install_version(installed.layout, version, program_archive("p")).ok()) << version;
    EXPECT_EQ(installed.current_target(), "versions/1.0.1") << version;
  }
}

}  // namespace
}  // namespace quillmar::update
