// Every way out of the program ends it with status 0, also when the event loop cannot take the
// request any more.
#include "app/exit_app.h"

#include <gtest/gtest.h>

#include <functional>

#include "test_app.h"

namespace quillmar::testing {
namespace {

struct WayOut {
  const char* label;
  std::function<void(FakeDesktop&)> take;
};

const WayOut ways_out[] = {
    {"quit_app", [](FakeDesktop& d) { EXPECT_EQ(d.invoke("quit_app").data, "null"); }},
    {"the tray's Quit", [](FakeDesktop& d) { ASSERT_TRUE(d.tray_menu("quit")); }},
};

// What the app asked of the desktop from `from` on.
std::vector<std::string> calls_since(FakeDesktop& desktop, std::size_t from) {
  auto all = desktop.calls();
  return {all.begin() + static_cast<std::ptrdiff_t>(from), all.end()};
}

TEST(ExitApp, ThroughTheLoopWhenItTakesTheRequest) {
  for (const auto& way : ways_out) {
    SCOPED_TRACE(way.label);
    auto app = TestApp::started();
    auto before = app->calls().size();
    way.take(app.desktop());
    EXPECT_EQ(calls_since(app.desktop(), before), std::vector<std::string>{"request_exit 0"});
    EXPECT_EQ(app->exit_code(), 0);
    EXPECT_FALSE(app->ended_at_once());
  }
}

TEST(ExitApp, AtOnceWhenTheLoopCannotTakeTheRequest) {
  for (const auto& way : ways_out) {
    SCOPED_TRACE(way.label);
    auto app = TestApp::started();
    app->refuse_exit_requests(true);
    auto before = app->calls().size();
    way.take(app.desktop());
    EXPECT_EQ(calls_since(app.desktop(), before),
              (std::vector<std::string>{"request_exit 0", "exit_now 0"}));
    EXPECT_EQ(app->exit_code(), 0);
    EXPECT_TRUE(app->ended_at_once());
  }
}

}  // namespace
}  // namespace quillmar::testing
