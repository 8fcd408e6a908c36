// The public JSON conformance cases, each placed as the value of an unknown key of an otherwise
// valid settings file: what a conforming parser accepts must load, what it rejects must be set
// aside.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "data_files.h"
#include "persist/settings_file.h"

namespace quillmar::persist {
namespace {

TEST(SettingsFile, AgreesWithJsonTestSuiteAsAnUnknownValue) {
  std::filesystem::path suite = QUILLMAR_SHARED_TESTDATA "/JSONTestSuite/test_parsing";
  if (!std::filesystem::is_directory(suite)) GTEST_SKIP() << "no " << suite;
  testing::DataDir dir;
  int checked = 0;
  for (const auto& entry : std::filesystem::directory_iterator(suite)) {
    auto name = entry.path().filename().string();
    if (name[0] != 'y' && name[0] != 'n') continue;
    std::ifstream in(entry.path(), std::ios::binary);
    std::stringstream value;
    value << in.rdbuf();
    // The key after the value closes what an unclosed case leaves open, so that such a case
    // cannot borrow the file's own closing brace.
    auto file = R"({"schemaVersion":2,"shortcut":"Ctrl+J","seeded":true,"threeD":null,"x":)" +
                value.str() + R"(,"allowLinks":false})";
    dir.put("settings.json", file);
    auto loaded = load_settings(dir.path());
    if (name[0] == 'y') {
      EXPECT_EQ(loaded.status, LoadStatus::Loaded) << name;
      EXPECT_EQ(loaded.settings.shortcut, "Ctrl+J") << name;
      EXPECT_EQ(loaded.settings.allow_links, false) << name;
    } else {
      EXPECT_EQ(loaded.status, LoadStatus::Recovered) << name;
      EXPECT_EQ(dir.read("settings.json.corrupt"), file) << name;
    }
    ++checked;
  }
  EXPECT_GT(checked, 250);
}

}  // namespace
}  // namespace quillmar::persist
