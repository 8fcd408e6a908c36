// The public JSON conformance cases, each placed as the value of an unknown key of an otherwise
// valid settings file: what a conforming parser accepts must load, what it rejects must be set
// aside.
#include "json_test_suite.h"

#include <gtest/gtest.h>

#include "data_files.h"
#include "persist/settings_file.h"

namespace quillmar::persist {
namespace {

using quillmar::testing::JsonTestSuite;

TEST_F(JsonTestSuite, SettingsFileAgreesAsAnUnknownValue) {
  testing::DataDir dir;
  auto cases = this->cases();
  for (const auto& c : cases) {
    // The key after the value closes what an unclosed case leaves open, so that such a case
    // cannot borrow the file's own closing brace.
    auto file = R"({"schemaVersion":2,"shortcut":"Ctrl+J","seeded":true,"threeD":null,"x":)" +
                c.text + R"(,"allowLinks":false})";
    dir.put("settings.json", file);
    auto loaded = load_settings(dir.path());
    if (c.must_parse) {
      EXPECT_EQ(loaded.status, LoadStatus::Loaded) << c.name;
      EXPECT_EQ(loaded.settings.shortcut, "Ctrl+J") << c.name;
      EXPECT_EQ(loaded.settings.allow_links, false) << c.name;
    } else {
      EXPECT_EQ(loaded.status, LoadStatus::Recovered) << c.name;
      EXPECT_EQ(dir.read("settings.json.corrupt"), file) << c.name;
    }
  }
  EXPECT_GT(cases.size(), 250u);
}

}  // namespace
}  // namespace quillmar::persist
