// The display name a run starts with: a stored name is cleaned and shortened, never refused.
#include "share/initial_display_name.h"

#include <gtest/gtest.h>

#include <string>

namespace quillmar::share {
namespace {

TEST(InitialDisplayName, CleansAndShortensTheSavedName) {
  const std::string a32(32, 'a');
  struct Case {
    std::string saved;
    std::string name;
  };
  const Case cases[] = {
      {"", ""},
      {"Ranger", "Ranger"},
      {"  Ranger \t", "Ranger"},
      {std::string(40, 'x'), std::string(32, 'x')},
      {a32 + "bbbb", a32},
      {std::string(31, 'a') + "  tail", std::string(31, 'a')},  // the cut leaves a space, trimmed
      {"Ran\u200Bger", "Ranger"},                               // invisible: dropped
      {"Ran\nger", "Ran ger"},                                  // control: a space
      {"\u00A0" + a32 + "c", a32},                              // trimmed before the cut
      {std::string(40, 'x').replace(0, 2, "\xC3\xA9"), "\xC3\xA9" + std::string(31, 'x')},
      {"\xFF", "\xEF\xBF\xBD"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.saved);
    EXPECT_EQ(initial_display_name(c.saved), c.name);
  }
}

}  // namespace
}  // namespace quillmar::share
