/*
 * Checks that finding the layout around a program and choosing what to relaunch agree. A program
 * inside a version folder, with `current` beside `versions`, gives a layout and a relaunch through
 * `current`. For the other paths tried here there is no layout, and the running path comes back
 * unchanged.
 */
#include "update/installed_layout.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "update_fixtures.h"

namespace quillmar::update {
namespace {

namespace fs = std::filesystem;

TEST(InstalledLayout, RelaunchesThroughCurrentFromTheInstalledLayout) {
  fixtures::InstalledFixture installed;
  fs::path running = installed.layout.version("1.0.1") / "quillmar";
  auto layout = installed_layout_of(running);
  ASSERT_TRUE(layout.has_value());
  EXPECT_EQ(layout->root, installed.layout.root);
  // The relaunch path names no version, so once an install has moved `current` it starts the newer
  // program.
  EXPECT_EQ(program_to_relaunch(running), installed.layout.root / "current" / "quillmar");
}

TEST(InstalledLayout, ElsewhereRelaunchesTheRunningProgram) {
  fixtures::InstalledFixture installed;
  fixtures::TempDir other;
  fs::create_directories(other.path() / "versions" / "1.0.1");  // no `current` beside it
  const fs::path elsewhere[] = {
      "/work/build/default/quillmar",
      installed.layout.version("1.0.1") / "quillmar-next",  // another program's name
      installed.layout.root / "quillmar",                   // not inside a version
      other.path() / "versions" / "1.0.1" / "quillmar",
      "versions/1.0.1/quillmar",  // not a resolved path
  };
  for (const auto& running : elsewhere) {
    EXPECT_FALSE(installed_layout_of(running).has_value()) << running;
    EXPECT_EQ(program_to_relaunch(running), running);
  }
}

}  // namespace
}  // namespace quillmar::update
