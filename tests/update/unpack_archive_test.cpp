/*
 * Tests turning member names into plain relative paths, and unpacking whole tar.gz archives into a
 * temporary folder. Archives are built in memory from member lists that keep paths and modes as
 * written, so a test can hold a member that ordinary tools would tidy up. Accepted archives are
 * checked by content, mode and link target, refused ones by the failed result and by files that
 * must not appear outside the target folder.
 */
#include "update/unpack_archive.h"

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
using fixtures::link;
using fixtures::Member;
using fixtures::read_file;
using fixtures::tar_gz;
using fixtures::TempDir;

TEST(MemberPath, MakesPathsPlainAndRefusesEscapes) {
  const std::vector<std::pair<std::string, std::string>> plain = {
      {"quillmar", "quillmar"},
      {"./quillmar", "quillmar"},
      {"lib//a.so", "lib/a.so"},
      {"share/icons/", "share/icons"},
      {"./", ""},
      {".", ""},
      {"a/./b", "a/b"},
  };
  for (const auto& [name, expected] : plain) {
    auto path = member_path(name);
    ASSERT_TRUE(path.ok()) << name;
    EXPECT_EQ(*path, expected) << name;
  }
  // A ".." part is refused wherever it stands, even in "a/../b", which would end up inside. The
  // empty name is refused too, although "." is accepted and becomes an empty path.
  for (const char* name : {"", "/etc/passwd", "//x", "..", "../x", "a/../b", "a/..", "./../x"}) {
    EXPECT_FALSE(member_path(name).ok()) << name;
  }
}

TEST(UnpackArchive, UnpacksFilesFoldersAndLinksInside) {
  TempDir dir;
  auto archive = tar_gz({
      folder("./"),
      file("./quillmar", "#!/bin/sh\n", 0755),
      folder("share"),
      file("share/notes.txt", "notes", 0666),  // group and other lose write
      link("share/program", "../quillmar"),
      link("self", "."),
  });
  auto unpacked = unpack_archive(archive, dir.path());
  ASSERT_TRUE(unpacked.ok()) << unpacked.error();
  EXPECT_EQ(read_file(dir.path() / "quillmar"), "#!/bin/sh\n");
  // The mask keeps the nine read, write and execute bits, the ones this test compares.
  EXPECT_EQ(fs::status(dir.path() / "quillmar").permissions() & fs::perms::all, fs::perms(0755));
  EXPECT_EQ(fs::status(dir.path() / "share/notes.txt").permissions() & fs::perms::all,
            fs::perms(0644));
  // The target is stored as written and not resolved. The read after it follows the link from
  // share/ up to the program, so the link also works once unpacked.
  EXPECT_EQ(fs::read_symlink(dir.path() / "share/program"), "../quillmar");
  EXPECT_EQ(read_file(dir.path() / "share/program"), "#!/bin/sh\n");
}

TEST(UnpackArchive, RefusesMembersThatEscapeOrCarryPrivileges) {
  const std::vector<std::pair<std::string, std::vector<Member>>> cases = {
      {"an absolute path", {file("/tmp/quillmar-escaped", "x")}},
      {"a path above the folder", {file("../escaped", "x")}},
      {"a path that climbs out inside", {folder("a"), file("a/../../escaped", "x")}},
      {"a link to an absolute path", {link("etc", "/etc")}},
      {"a link above the folder", {link("up", "..")}},
      {"a link climbing out from a subfolder", {folder("a"), link("a/up", "../../x")}},
      {"a link out through another link", {link("here", "."), link("up", "here/..")}},
      {"a file written through a link",
       {folder("real"), link("alias", "real"), file("alias/x", "x")}},
      {"a hard link", {file("a", "x"), {"b", Member::Kind::HardLink, "a", 0644}}},
      {"a FIFO", {{"pipe", Member::Kind::Fifo, "", 0644}}},
      {"a device", {{"null", Member::Kind::Device, "", 0666}}},
      {"a set-user-id program", {file("quillmar", "x", 04755)}},
      {"a set-group-id program", {file("quillmar", "x", 02755)}},
      {"a set-group-id folder", {{"share", Member::Kind::Folder, "", 02755}}},
      {"a member twice", {file("quillmar", "a", 0755), file("./quillmar", "b", 0755)}},
      {"a link, then a file in its place", {link("quillmar", "."), file("quillmar", "x")}},
  };
  // A link's text alone can mislead: "here/.." looks as if it stays inside, but `here` points to
  // the folder itself, so its parent is outside. Writing through `alias` is refused even though
  // `real` is inside, and "quillmar" and "./quillmar" count as the same member.
  for (const auto& [why, members] : cases) {
    TempDir dir;
    // Unpacks one level below the temporary folder, so a member that climbs one step out lands
    // where the checks below can see it and the cleanup removes it.
    fs::path into = dir.path() / "staging";
    fs::create_directory(into);
    EXPECT_FALSE(unpack_archive(tar_gz(members), into).ok()) << why;
    EXPECT_FALSE(fs::exists(dir.path() / "escaped")) << why;
    EXPECT_FALSE(fs::exists(dir.path() / "x")) << why;
  }
  EXPECT_FALSE(fs::exists("/tmp/quillmar-escaped"));
}

TEST(UnpackArchive, RefusesWhatIsNoTarGz) {
  TempDir dir;
  // Random bytes hardly compress, so half of the archive ends in the middle of the file's content.
  // With repetitive content the cut might fall elsewhere, such as in the padding at the end.
  std::string noise(64 * 1024, '\0');
  randombytes_buf(noise.data(), noise.size());  // stays as long once compressed
  auto archive = tar_gz({file("quillmar", noise, 0755)});
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"nothing", ""},
      {"text", "a plain text, no archive"},
      {"a cut-off archive", archive.substr(0, archive.size() / 2)},
  };
  for (const auto& [why, bytes] : cases) {
    EXPECT_FALSE(unpack_archive(bytes, dir.path()).ok()) << why;
  }
}

}  // namespace
}  // namespace quillmar::update
