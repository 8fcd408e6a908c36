/*
 * Checks the updater settings compiled into the program and the strict JSON reader for such text.
 * The reader wants exactly one object with the strings endpoint and pubkey, allows an optional
 * override and ignores other members.
 */
#include "shell/updates/updater_config.h"

#include <gtest/gtest.h>

#include "build_settings.h"

namespace quillmar::shell::updates {
namespace {

TEST(UpdaterConfig, CompiledTextHasEndpointAndKeyAndNoOverride) {
  auto config = load_updater_config();
  EXPECT_EQ(config.endpoint, build::update_endpoint);
  EXPECT_EQ(config.pubkey, build::update_pubkey);
  // The comparison above would also pass if the build setting itself were cut short; the fixed
  // length catches that.
  EXPECT_EQ(config.pubkey.size(), 152u);
  EXPECT_FALSE(config.override_text);
}

TEST(UpdaterConfig, StrictReader) {
  struct Case {
    const char* text;
    bool valid;
    bool has_override;
  };
  // A null override counts as absent but false is refused. A repeated key is refused even with the
  // same value, as are a leading byte order mark and anything but whitespace after the object.
  const Case cases[] = {
      {R"({"endpoint":"https://u/updates/latest.json","pubkey":"k"})", true, false},
      {R"(  {"pubkey":"k","endpoint":"e","other":[1,{"x":2}]} )", true, false},
      {R"({"endpoint":"e","pubkey":"k","override":"staging"})", true, true},
      {R"({"endpoint":"e","pubkey":"k","override":null})", true, false},
      {R"({"endpoint":"e"})", false, false},
      {R"({"pubkey":"k"})", false, false},
      {R"({"endpoint":"e","pubkey":"k","pubkey":"k"})", false, false},
      {R"({"endpoint":"e","pubkey":7})", false, false},
      {R"({"endpoint":null,"pubkey":"k"})", false, false},
      {R"({"endpoint":"e","pubkey":"k","override":false})", false, false},
      {R"({"endpoint":"e","pubkey":"k"} x)", false, false},
      {"\xef\xbb\xbf{\"endpoint\":\"e\",\"pubkey\":\"k\"}", false, false},
      {R"({"endpoint":"e","pubkey":"k"}{})", false, false},
      {R"({"endpoint":"e","pubkey":"k")", false, false},
      {R"(["endpoint","pubkey"])", false, false},
      {"", false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    auto config = parse_updater_config(c.text);
    // Must stop the test on a mismatch, because the result is dereferenced below.
    ASSERT_EQ(config.ok(), c.valid);
    if (c.valid) {
      EXPECT_EQ(config->override_text.has_value(), c.has_override);
    }
  }
}

}  // namespace
}  // namespace quillmar::shell::updates
