/*
 * Calls app_data_dir under a table of HOME and XDG_DATA_HOME values and compares the path, or the
 * error text, with the expected one. Both variables are set or unset before each call, so no case
 * inherits a value from the one before it.
 */
#include "persist/app_data_dir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

#include "build_settings.h"
#include "temp_home.h"

namespace quillmar::persist {
namespace {

TEST(AppDataDir, FollowsTheDataHomeRules) {
  testing::TempHome home;  // restores HOME and XDG_DATA_HOME afterwards
  const std::string id(build::identifier);
  struct Case {
    const char* label;
    std::optional<std::string> home;
    std::optional<std::string> data_home;
    std::optional<std::string> expected;  // none: "unknown path"
  };
  // An absolute data home wins even when there is no home. An empty or relative one counts as
  // unset and falls back to HOME, which must itself be absolute: "/h" with "data" gives
  // "/h/.local/share/" plus the identifier, while "h" with "rel" gives the error.
  const std::vector<Case> cases{
      {"home only", "/h", std::nullopt, "/h/.local/share/" + id},
      {"absolute data home", "/h", "/data", "/data/" + id},
      {"empty data home", "/h", "", "/h/.local/share/" + id},
      {"relative data home", "/h", "data", "/h/.local/share/" + id},
      {"data home without a home", std::nullopt, "/data", "/data/" + id},
      {"relative home", "h", "rel", std::nullopt},
      {"empty home", "", std::nullopt, std::nullopt},
      {"no home", std::nullopt, std::nullopt, std::nullopt},  // last: leaves XDG_DATA_HOME unset
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    if (c.home)
      setenv("HOME", c.home->c_str(), 1);
    else
      unsetenv("HOME");
    if (c.data_home)
      setenv("XDG_DATA_HOME", c.data_home->c_str(), 1);
    else
      unsetenv("XDG_DATA_HOME");
    auto dir = app_data_dir();
    if (c.expected) {
      ASSERT_TRUE(dir) << dir.error();
      EXPECT_EQ(dir->string(), *c.expected);
    } else {
      ASSERT_FALSE(dir);
      EXPECT_EQ(dir.error(), "unknown path");
    }
  }
}

}  // namespace
}  // namespace quillmar::persist
