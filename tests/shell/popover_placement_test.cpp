/*
 * Drives place_popover against the fake desktop and checks the anchor it picks, the geometry it
 * computes, the lines the window prints and the placement it stores. A test sets the monitors and
 * a tray rectangle, a click's anchor or neither, then places and compares. The layout table's
 * anchors are physical pixels and its positions and sizes logical, so results are divided by the
 * scale factor first. A refused call gives an error, while having no usable monitor gives a
 * success with an empty value. The last test calls find_monitor_for_rect directly, without a
 * desktop.
 */
#include "shell/popover/popover_placement.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "shell_fixture.h"

namespace quillmar::testing {
namespace {

using desktop::ScreenRect;
using shell::popover::place_popover;

struct LayoutCase {
  const char* name;
  std::vector<desktop::Monitor> monitors;
  // What the tray reports before any click; none: it knows no rectangle.
  std::optional<desktop::TrayIconRect> tray_rect;
  // A click's anchor stored before placing, in place of the tray's rectangle.
  std::optional<ScreenRect> click_anchor;
  // Expected: the window's position and size in logical pixels, and the anchor used.
  double x, y, width, height;
  // Physical pixels even where the tray reported logical ones: 750, 0, 22, 24 with a primary at
  // scale 2 is expected here as 1500, 0, 44, 48.
  ScreenRect anchor;
};

const double nan = std::numeric_limits<double>::quiet_NaN();

// One table of monitor layouts. Physical pixels unless a rectangle says logical.
std::vector<LayoutCase> layouts() {
  // Shared by several rows. At scale 1 the margin is 8 pixels, so the top bound is y = 25 + 8 =
  // 33, and the rightmost x for a 414 wide window is 1920 - 8 - 414 = 1498.
  auto primary_1x = monitor({0, 0, 1920, 1080}, {0, 25, 1920, 1055}, 1.0, true);
  // clang-format off
  return {
      {"icon at 1500 on a scale-2 screen: centred under it, a margin below the menu bar",
       {built_in_retina()}, physical_rect(1500, 0, 44, 48), std::nullopt, 554, 45, 414, 480,
       {1500, 0, 44, 48}},
      {"icon near the right edge: x = 3024 - 16 - 828", {built_in_retina()},
       physical_rect(2978, 0, 44, 48), std::nullopt, 1090, 45, 414, 480, {2978, 0, 44, 48}},
      {"no tray rectangle: the primary's top-right pixel", {built_in_retina()}, std::nullopt,
       std::nullopt, 1090, 45, 414, 480, {3023, 0, 1, 1}},
      {"logical tray rectangle doubled with the primary's scale", {built_in_retina()},
       desktop::TrayIconRect{true, 750, 0, 22, 24}, std::nullopt, 554, 45, 414, 480,
       {1500, 0, 44, 48}},
      {"logical tray rectangle with no primary is taken at scale 1",
       {monitor({0, 0, 3024, 1964}, {0, 74, 3024, 1890}, 2.0, false)},
       desktop::TrayIconRect{true, 750, 0, 22, 24}, std::nullopt, 173.5, 45, 414, 480,
       {750, 0, 22, 24}},
      {"logical rectangle on a scale-1 monitor uses the primary's scale 2",
       {built_in_retina(), monitor({3024, 0, 1920, 1080}, {3024, 25, 1920, 1055}, 1.0, false)},
       desktop::TrayIconRect{true, 2400, 0, 20, 20}, std::nullopt, 4522, 33, 414, 480,
       {4800, 0, 40, 40}},
      {"tray rectangle of zero size: fallback", {built_in_retina()}, physical_rect(1500, 0, 0, 48),
       std::nullopt, 1090, 45, 414, 480, {3023, 0, 1, 1}},
      {"tray rectangle on no monitor: fallback", {built_in_retina()},
       physical_rect(9000, 0, 44, 48), std::nullopt, 1090, 45, 414, 480, {3023, 0, 1, 1}},
      {"monitor left of the primary, scale 2",
       {primary_1x, monitor({-2560, 0, 2560, 1440}, {-2560, 50, 2560, 1390}, 2.0, false)},
       std::nullopt, ScreenRect{-200, 0, 40, 28}, -422, 33, 414, 480, {-200, 0, 40, 28}},
      {"monitor above the primary",
       {primary_1x, monitor({0, -1200, 1920, 1200}, {0, -1176, 1920, 1176}, 1.0, false)},
       std::nullopt, ScreenRect{1800, -1200, 30, 24}, 1498, -1168, 414, 480, {1800, -1200, 30, 24}},
      {"left edge: the window stays one margin in",
       {primary_1x}, std::nullopt, ScreenRect{0, 0, 24, 24}, 8, 33, 414, 480, {0, 0, 24, 24}},
      {"anchor at the bottom: the top of the work area all the same",
       {monitor({0, 0, 1920, 1080}, {0, 0, 1920, 1040}, 1.0, true)}, std::nullopt,
       ScreenRect{1000, 1045, 30, 30}, 808, 8, 414, 480, {1000, 1045, 30, 30}},
      {"both axes clamped on a small scale-2 screen",
       {monitor({0, 0, 1280, 800}, {0, 48, 1280, 752}, 2.0, true)}, physical_rect(1200, 0, 48, 48),
       std::nullopt, 218, 32, 414, 360, {1200, 0, 48, 48}},
      {"a click on no monitor is still the anchor; the primary sizes it", {primary_1x},
       std::nullopt, ScreenRect{5000, 5000, 2, 2}, 1498, 33, 414, 480, {5000, 5000, 2, 2}},
      {"work area narrower than two margins: width 0 at the left bound",
       {monitor({0, 0, 10, 1000}, {0, 0, 10, 1000}, 1.0, true)}, std::nullopt, std::nullopt, 8, 8,
       0, 480, {9, 0, 1, 1}},
      {"fractional scale keeps fractions",
       {monitor({0, 0, 2880, 1800}, {0, 60, 2880, 1740}, 1.5, true)}, physical_rect(1001, 0, 30, 30),
       std::nullopt, 470.3333333333333, 48, 414, 480, {1001, 0, 30, 30}},
      {"a NaN size in the work area is ignored by the clamps",
       {monitor({0, 0, 1920, 1080}, {0, 25, nan, 1055}, 1.0, true)}, std::nullopt,
       ScreenRect{1000, 0, 20, 20}, 803, 33, 414, 480, {1000, 0, 20, 20}},
  };
  // clang-format on
}

class PlacementTable : public ShellFixture {};

// The rows run one after another in a single started backend, so each round must overwrite the
// anchor, the monitors and the tray rectangle, even with empty values, or the previous row's input
// would leak into it.
TEST_F(PlacementTable, EveryLayout) {
  for (const auto& c : layouts()) {
    SCOPED_TRACE(c.name);
    {
      // The inner block lets go of the state's lock before place_popover runs, since placing reads
      // the anchor from this state and stores last_placement in it.
      auto popover = app_->state<shell::popover::PopoverState>().lock();
      popover->anchor = c.click_anchor;
    }
    set_monitors(c.monitors);
    app_->fake_tray().set_rect(c.tray_rect);
    take_lines();

    auto placed = place_popover(desk());
    ASSERT_TRUE(placed.ok()) << placed.error();
    ASSERT_TRUE(placed->has_value());
    const auto& p = **placed;
    EXPECT_EQ(p.anchor, c.anchor);
    // Back to logical pixels: at scale 2 an icon at 1500, 44 wide, has its centre at 1522, the 828
    // wide window starts at 1522 - 414 = 1108, and 1108 / 2 = 554.
    EXPECT_DOUBLE_EQ(p.x / p.scale_factor, c.x);
    EXPECT_DOUBLE_EQ(p.y / p.scale_factor, c.y);
    EXPECT_DOUBLE_EQ(p.width / p.scale_factor, c.width);
    EXPECT_DOUBLE_EQ(p.height / p.scale_factor, c.height);
    const double s = p.scale_factor;
    // The window is given logical values, position before size. The lines are compared as text, so
    // they are built with the same division as above to get the same digits.
    std::vector<std::string> window_lines = {position_line(p.x / s, p.y / s),
                                             size_line(p.width / s, p.height / s)};
    EXPECT_EQ(take_lines(), window_lines);
    auto stored = popover_data().last_placement;
    ASSERT_TRUE(stored);
    // From the second row on last_placement is already filled, so these two comparisons, not its
    // presence, show that this round renewed it.
    EXPECT_EQ(stored->x, p.x);
    EXPECT_EQ(stored->width, p.width);
  }
}

TEST_F(PlacementTable, RemembersTheWholePlacement) {
  set_monitors({built_in_retina()});
  app_->fake_tray().set_rect(physical_rect(1500, 0, 44, 48));
  ASSERT_TRUE(place_popover(desk()).ok());
  auto p = *popover_data().last_placement;
  EXPECT_EQ(p.anchor, (ScreenRect{1500, 0, 44, 48}));
  EXPECT_EQ(p.monitor, (ScreenRect{0, 0, 3024, 1964}));
  EXPECT_EQ(p.work_area, (ScreenRect{0, 74, 3024, 1890}));
  EXPECT_EQ(p.scale_factor, 2.0);
  // The request stays in logical pixels, while width and height below are physical: 414 x 2 = 828
  // and 480 x 2 = 960.
  EXPECT_EQ(p.requested_width, 414);
  EXPECT_EQ(p.requested_height, 480);
  EXPECT_EQ(p.x, 1108);
  EXPECT_EQ(p.y, 90);
  EXPECT_EQ(p.width, 828);
  EXPECT_EQ(p.height, 960);
}

// The size command places the window at once and replies with the size it got: 5000 becomes 10000
// physical, is cut to 3024 - 32 = 2992 by 1890 - 32 = 1858, and comes back halved as 1496 by 929.
TEST_F(PlacementTable, ANewPreferredSizeLargerThanTheWorkAreaGetsTheWorkAreaLessMargins) {
  set_monitors({built_in_retina()});
  app_->fake_tray().set_rect(physical_rect(1500, 0, 44, 48));
  EXPECT_EQ(app_->invoke("set_popover_size", R"({"width":5000,"height":5000})").data,
            R"({"width":1496.0,"height":929.0})");
  auto p = *popover_data().last_placement;
  EXPECT_EQ(p.width, 3024 - 32);
  EXPECT_EQ(p.height, 1890 - 32);
  // Centring would give 1522 - 1496 = 26, but the right bound 3024 - 16 - 2992 = 16 pulls the
  // window back to the left margin.
  EXPECT_EQ(p.x, 16);
}

TEST_F(PlacementTable, NoMonitorAtAllIsNotPlacedAndKeepsTheLastPlacement) {
  set_monitors({built_in_retina()});
  ASSERT_TRUE(place_popover(desk()).ok());
  auto before = popover_data().last_placement;
  set_monitors({});
  take_lines();
  auto placed = place_popover(desk());
  ASSERT_TRUE(placed.ok());
  // Not placed is a success without a value, so a caller must check the optional as well as ok().
  EXPECT_FALSE(placed->has_value());
  EXPECT_TRUE(take_lines().empty());
  EXPECT_EQ(popover_data().last_placement->x, before->x);
}

TEST_F(PlacementTable, MonitorsWithoutAPrimaryAndAnAnchorOnNoneAreNotPlaced) {
  set_monitors({monitor({0, 0, 1920, 1080}, {0, 25, 1920, 1055}, 1.0, false)});
  // The centre (-499, -499) is off the only monitor, and there is no primary to fall back on.
  app_->state<shell::popover::PopoverState>().lock()->anchor = ScreenRect{-500, -500, 2, 2};
  auto placed = place_popover(desk());
  ASSERT_TRUE(placed.ok());
  EXPECT_FALSE(placed->has_value());
}

struct FailureCase {
  const char* name;
  std::function<void(FakeDesktop&)> arrange;
  std::string error;
  std::vector<std::string> lines;  // what reached the window
};

// No row gets as far as storing, so last_placement stays empty through the whole loop. A refused
// size is the late case: the position has already reached the window and is not taken back.
TEST_F(PlacementTable, ShellFailuresEndThePlacementAndStoreNothing) {
  // clang-format off
  const std::vector<FailureCase> cases = {
      {"monitor list", [](FakeDesktop& d) { d.fake_monitors().fail("all"); },
       "the monitors cannot be listed", {}},
      {"primary monitor, even with a monitor found for a click",
       [](FakeDesktop& d) {
         // The click lies on the monitor, yet the primary is read all the same and its failure
         // ends the placement.
         d.state<shell::popover::PopoverState>().lock()->anchor = ScreenRect{100, 0, 20, 20};
         d.fake_monitors().fail("primary");
       },
       "the primary monitor cannot be read", {}},
      {"primary monitor before any click", [](FakeDesktop& d) { d.fake_monitors().fail("primary"); },
       "the primary monitor cannot be read", {}},
      {"monitor list while checking the tray's rectangle",
       [](FakeDesktop& d) {
         d.fake_tray().set_rect(physical_rect(1500, 0, 44, 48));
         d.fake_monitors().fail("all");
       },
       "the monitors cannot be listed", {}},
      {"position", [](FakeDesktop& d) { d.popover()->fail("set_position"); }, "the window refused",
       {}},
      {"size after the position",
       [](FakeDesktop& d) { d.popover()->fail("set_size"); }, "the window refused",
       {position_line(1498, 33)}},
  };
  // clang-format on
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Undoes the anchor a previous row may have stored; the monitors and the tray rectangle are
    // reset for the same reason, and arrange must come after all three.
    app_->state<shell::popover::PopoverState>().lock()->anchor.reset();
    set_monitors({monitor({0, 0, 1920, 1080}, {0, 25, 1920, 1055}, 1.0, true)});
    app_->fake_tray().set_rect(std::nullopt);
    c.arrange(desk());
    take_lines();
    auto placed = place_popover(desk());
    ASSERT_FALSE(placed.ok());
    EXPECT_EQ(placed.error(), c.error);
    EXPECT_EQ(take_lines(), c.lines);
    EXPECT_FALSE(popover_data().last_placement);
    app_->fake_monitors().clear_failures();
    app_->popover()->clear_failures();
  }
}

// A tray that cannot answer is handled like one that knows no rectangle, so the anchor is the
// primary's top-right pixel, x = 3024 - 1 = 3023. A failing monitor query, by contrast, ends the
// placement.
TEST_F(PlacementTable, AFailingTrayRectangleQueryFallsBackQuietly) {
  set_monitors({built_in_retina()});
  app_->fake_tray().set_rect(physical_rect(1500, 0, 44, 48));
  app_->fake_tray().set_rect_fails(true);
  auto placed = place_popover(desk());
  ASSERT_TRUE(placed.ok());
  EXPECT_EQ((*placed)->anchor, (ScreenRect{3023, 0, 1, 1}));
}

// A rectangle belongs to the monitor that holds its centre; a left edge counts as inside, a right
// edge does not. A width or height that is not above zero, NaN included, matches none: {50, 50, 0,
// 10} has its centre on the first monitor and still finds nothing.
TEST(FindMonitorForRect, CentreByTheHalfOpenTestAndNoAreaNoMonitor) {
  std::vector<ScreenRect> monitors = {{0, 0, 100, 100}, {100, 0, 100, 100}};
  struct Case {
    ScreenRect rect;
    std::optional<std::size_t> found;
  };
  // clang-format off
  const Case cases[] = {
      {{40, 40, 20, 20}, 0},
      {{99, 0, 2, 2}, 1},      // centre x 100 belongs to the right monitor
      {{198, 0, 4, 2}, std::nullopt},  // centre x 200 is past the right edge
      {{50, 50, 0, 10}, std::nullopt},
      {{50, 50, 10, -1}, std::nullopt},
      {{50, 50, nan, 10}, std::nullopt},
      {{-10, -10, 2, 2}, std::nullopt},
  };
  // clang-format on
  for (const auto& c : cases) {
    EXPECT_EQ(shell::popover::find_monitor_for_rect(c.rect, monitors), c.found)
        << c.rect.x << "," << c.rect.y << " " << c.rect.width << "x" << c.rect.height;
  }
}

}  // namespace
}  // namespace quillmar::testing
