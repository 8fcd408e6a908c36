// The diagnostics report's JSON form, and how get_diagnostics gathers it from the shell's state.
#include "app/diagnostics_report.h"

#include <gtest/gtest.h>

#include <cmath>
#include <future>
#include <limits>

#include "app/get_diagnostics.h"
#include "links/request/links_state.h"
#include "shell/popover/popover_state.h"
#include "shell/shortcut/shortcut_state.h"
#include "test_app.h"

namespace quillmar::app {
namespace {

using shell::shortcut::ShortcutKind;

// The numbers fit together at scale 2: 828 by 960 is 414 by 480 doubled, and x centres that width
// on the anchor, 1500 + 22 - 414 = 1108.
shell::popover::PopoverPlacement placed() {
  shell::popover::PopoverPlacement p;
  p.anchor = {1500, 0, 44, 48};
  p.monitor = {0, 0, 3024, 1964};
  p.work_area = {0, 74, 3024, 1890};
  p.scale_factor = 2;
  p.x = 1108;
  p.y = 90;
  p.width = 828;
  p.height = 960;
  return p;
}

// The whole text is compared, so a key that moves, is renamed or loses its ".0" fails here.
TEST(DiagnosticsReport, WritesEveryKeyInOrderWithWholeNumbersAsFloats) {
  // The requested 420 by 500 differs from the placement's size divided by its scale, 414 by 480,
  // so a writer that worked "requested" out from the placement would be caught.
  DiagnosticsReport report{"linux",
                           "1.0.1",
                           placed(),
                           420,
                           500,
                           {{std::nullopt, {0, 0, 3024, 1964}, {0, 74, 3024, 1890}, 2, true},
                            {"Left", {-2560, 0, 2560, 1440}, {-2560, 50, 2560, 1390}, 1.25, false}},
                           {ShortcutKind::registered, "Alt+Shift+D"},
                           links::LinkRefusal{37, links::LinkRejection::UnknownAction}};
  EXPECT_EQ(write_diagnostics_json(report),
            R"({"platform":"linux","appVersion":"1.0.1",)"
            R"("tray":{"x":1500.0,"y":0.0,"width":44.0,"height":48.0},)"
            R"("monitor":{"x":0.0,"y":0.0,"width":3024.0,"height":1964.0},)"
            R"("workArea":{"x":0.0,"y":74.0,"width":3024.0,"height":1890.0},"scale":2.0,)"
            R"("requested":[420.0,500.0],)"
            R"("placement":{"x":1108.0,"y":90.0,"width":828.0,"height":960.0},)"
            R"("monitors":[{"name":null,"bounds":{"x":0.0,"y":0.0,"width":3024.0,"height":1964.0},)"
            R"("workArea":{"x":0.0,"y":74.0,"width":3024.0,"height":1890.0},"scale":2.0},)"
            R"({"name":"Left","bounds":{"x":-2560.0,"y":0.0,"width":2560.0,"height":1440.0},)"
            R"("workArea":{"x":-2560.0,"y":50.0,"width":2560.0,"height":1390.0},"scale":1.25}],)"
            R"("shortcut":{"kind":"registered","accelerator":"Alt+Shift+D"},)"
            R"("lastLink":{"reason":"unknown_action","length":37}})");
}

// The empty braces give no monitors and a default shortcut, which is written as "invalid" with an
// empty accelerator rather than as null. The requested size is not part of the placement and
// stays.
TEST(DiagnosticsReport, WithoutAPlacementItsFiveKeysAreNullTogether) {
  DiagnosticsReport report{"linux", "1.0.1", std::nullopt, 414, 480, {}, {}, std::nullopt};
  EXPECT_EQ(write_diagnostics_json(report),
            R"({"platform":"linux","appVersion":"1.0.1","tray":null,"monitor":null,)"
            R"("workArea":null,"scale":null,"requested":[414.0,480.0],"placement":null,)"
            R"("monitors":[],"shortcut":{"kind":"invalid","accelerator":""},"lastLink":null})");
}

// The large whole number, 4294967295.0, must come out in full, neither in exponent form nor cut to
// a signed 32-bit value. NaN and the infinities have no JSON form, hence null.
TEST(DiagnosticsReport, NumbersAreTheShortestFormThatReadsBackAndNonFiniteOnesAreNull) {
  const double inf = std::numeric_limits<double>::infinity();
  const struct {
    double value;
    const char* written;
  } cases[] = {
      {1920, "1920.0"},
      {-1, "-1.0"},
      {0.1, "0.1"},
      {414.4, "414.4"},
      {1.0 / 3.0, "0.3333333333333333"},
      {4294967295.0, "4294967295.0"},
      {std::nan(""), "null"},
      {inf, "null"},
      {-inf, "null"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.written);
    // Each value is written by two routes, as the placement's scale and as the first requested
    // number.
    auto placement = placed();
    placement.scale_factor = c.value;
    DiagnosticsReport report{"linux", "", placement, c.value, 1, {}, {}, std::nullopt};
    auto json = write_diagnostics_json(report);
    // The comma marks the number's end: without it "0.1" would also be found in
    // "0.10000000000000001". The monitor list is empty, so the placement's scale is the one that
    // can match.
    EXPECT_NE(json.find(std::string(R"("scale":)") + c.written + ","), std::string::npos) << json;
    EXPECT_NE(json.find(std::string(R"("requested":[)") + c.written + ",1.0]"), std::string::npos)
        << json;
  }
}

TEST(DiagnosticsReport, ThisBuildReportsLinux) { EXPECT_EQ(diagnostics_platform(), "linux"); }

// Whether another thread can take the lock right now.
template <class T>
bool free_elsewhere(Guarded<T>& guarded) {
  // The probe needs its own thread because the calling thread may be the one that holds the lock.
  // What try_lock returns is a temporary, so a lock it took is released when the lambda returns,
  // and get() waits for that.
  return std::async(std::launch::async, [&] { return guarded.try_lock().has_value(); }).get();
}

// The hook runs inside the command, at the moment it asks for the monitors, so its checks see the
// locks as they are then. A state lock still held across that call would fail them.
TEST(GetDiagnostics, ListsTheMonitorsWithNoStateLockHeldAndReleasesEveryLock) {
  auto app = testing::TestApp::started();
  auto& popover = app->state<shell::popover::PopoverState>();
  auto& shortcut = app->state<shell::shortcut::ShortcutState>();
  auto& links = app->state<links::Links>();
  int listings = 0;
  app->fake_monitors().on_all([&] {
    ++listings;
    EXPECT_TRUE(free_elsewhere(popover));
    EXPECT_TRUE(free_elsewhere(shortcut));
    EXPECT_TRUE(free_elsewhere(links));
  });
  auto reply = app.invoke("get_diagnostics");
  // The hook refers to the local counter, which is destroyed before the app, so it is taken out
  // while both still exist.
  app->fake_monitors().on_all(nullptr);
  // This also shows that the checks inside the hook ran; with no listing they would have passed
  // unseen.
  EXPECT_EQ(listings, 1);
  EXPECT_EQ(reply.kind, desktop::Reply::Kind::Json) << reply.data;
  EXPECT_TRUE(free_elsewhere(popover));
  EXPECT_TRUE(free_elsewhere(shortcut));
  EXPECT_TRUE(free_elsewhere(links));
}

}  // namespace
}  // namespace quillmar::app
