// Grabbed key events as the display server sends them, with its key repeat, and what reaches
// the program.
#include "desktop/key_repeat_filter.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

namespace quillmar::testing {
namespace {

using desktop::GrabbedKeyEvent;
using desktop::KeyRepeatFilter;
using desktop::ShortcutEvent;

// The deliver callback below answers false for this key.
constexpr std::uint8_t declined_key = 50;  // a key the program does not take

// Steps: "P40@7" a press of key 40 at time 7, "R40@7" its release, "-" the queue is done.
struct Case {
  const char* name;
  std::vector<std::string> steps;
  std::vector<std::string> delivered;  // "P40", "R40"
};

// A repeat arrives as a release and a press of the same key at the same time. In the hold, R40@9
// is kept back, P40@9 matches it and both are dropped; the same happens at 12. R40@20 has no such
// partner, so the flush hands it on as the real release. A later press, as in R40@5 then P40@6, is
// a new tap and both are delivered.
const Case cases[] = {
    {"a tap", {"P40@1", "R40@5", "-"}, {"P40", "R40"}},
    {"a hold: repeats are dropped until the real release",
     {"P40@1", "R40@9", "P40@9", "-", "R40@12", "P40@12", "-", "R40@20", "-"},
     {"P40", "R40"}},
    {"a release and a later press are two taps",
     {"P40@1", "R40@5", "P40@6", "-"},
     {"P40", "R40", "P40"}},
    {"the release is handed on before another key's press",
     {"P40@1", "R40@5", "P41@5", "-"},
     {"P40", "R40", "P41"}},
    {"a release with no press of ours goes straight on", {"R40@5"}, {"R40"}},
    {"a declined press holds nothing back", {"P50@1", "R50@5", "P50@5"}, {"P50", "R50", "P50"}},
};

class KeyRepeatFilterTest : public ::testing::TestWithParam<Case> {};

TEST_P(KeyRepeatFilterTest, HandsOnPressesAndRealReleases) {
  KeyRepeatFilter filter;
  std::vector<std::string> delivered;
  // Records every call, then says whether the program takes the key. After a declined press the
  // filter doesn't hold the release back, so P50@5 is delivered even though it shares its time
  // with R50@5.
  KeyRepeatFilter::Deliver deliver = [&](std::uint8_t keycode, ShortcutEvent kind) {
    delivered.push_back((kind == ShortcutEvent::Pressed ? "P" : "R") + std::to_string(keycode));
    return keycode != declined_key;
  };
  for (const auto& step : GetParam().steps) {
    if (step == "-") {
      filter.flush(deliver);
      continue;
    }
    auto at = step.find('@');
    // For "P40@7" the @ is at index 3, so the key is the two characters from index 1 and the time
    // is everything from index 4.
    GrabbedKeyEvent event{static_cast<std::uint8_t>(std::stoi(step.substr(1, at - 1))),
                          static_cast<std::uint32_t>(std::stoul(step.substr(at + 1))),
                          step[0] == 'P' ? ShortcutEvent::Pressed : ShortcutEvent::Released};
    filter.take(event, deliver);
  }
  EXPECT_EQ(delivered, GetParam().delivered);
  // Only a flush guarantees that no release is still waiting, so sequences that don't end with one
  // are not held to this.
  if (GetParam().steps.back() == "-") {
    EXPECT_FALSE(filter.holding());
  }
}

INSTANTIATE_TEST_SUITE_P(Sequences, KeyRepeatFilterTest, ::testing::ValuesIn(cases),
                         [](const auto& info) {
                           std::string name;
                           // GoogleTest allows only letters, digits and underscores here, so "a
                           // tap" becomes "a_tap". The cast is needed because isalnum is undefined
                           // for negative char values.
                           for (char c : std::string(info.param.name)) {
                             name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                           }
                           return name;
                         });

// take answers true even when nothing is delivered at that moment: for the release it keeps back
// and for the repeat it drops. The press at time 9 cancels the waiting release from the same time,
// so nothing is held afterwards.
TEST(KeyRepeatFilter, TakesHeldReleasesAndDroppedRepeats) {
  KeyRepeatFilter filter;
  KeyRepeatFilter::Deliver deliver = [](std::uint8_t, ShortcutEvent) { return true; };
  EXPECT_TRUE(filter.take({40, 1, ShortcutEvent::Pressed}, deliver));
  EXPECT_TRUE(filter.take({40, 9, ShortcutEvent::Released}, deliver));
  EXPECT_TRUE(filter.holding());
  EXPECT_TRUE(filter.take({40, 9, ShortcutEvent::Pressed}, deliver));
  EXPECT_FALSE(filter.holding());
}

}  // namespace
}  // namespace quillmar::testing
