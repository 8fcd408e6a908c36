// The tray icon as the start-up hook builds it, and what its menu items do.
#include "app/tray_menu.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "app/run.h"
#include "test_app.h"
#include "tray_icon_png.h"

namespace quillmar::testing {
namespace {

// Joins four bytes, most significant first: 00 00 00 40 gives 64. Each byte is widened before its
// shift because a plain uint8_t is promoted to a signed int, which a high byte shifted by 24 could
// overflow.
std::uint32_t big_endian(const std::uint8_t* p) {
  return std::uint32_t(p[0]) << 24 | std::uint32_t(p[1]) << 16 | std::uint32_t(p[2]) << 8 | p[3];
}

TEST(TrayIcon, BuiltAtStartUpAsTheShellKeepsIt) {
  auto app = TestApp::started();
  const auto& spec = app->fake_tray().spec;
  // An assertion that stops the test, since the lines below dereference the spec. The menu size is
  // asserted in the same way before the loop indexes it.
  ASSERT_TRUE(spec);
  EXPECT_EQ(spec->id, "quillmar");
  EXPECT_EQ(spec->tooltip, "Quillmar");
  EXPECT_FALSE(spec->menu_on_left_click);
  ASSERT_EQ(spec->menu.size(), 4u);
  const std::pair<const char*, const char*> items[] = {
      {"open", "Open"}, {"settings", "Settings"}, {"diagnostics", "Diagnostics"}, {"quit", "Quit"}};
  for (std::size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(spec->menu[i].id, items[i].first);
    EXPECT_EQ(spec->menu[i].label, items[i].second);
    EXPECT_TRUE(spec->menu[i].enabled);
  }
  EXPECT_TRUE(spec->on_menu);
  EXPECT_TRUE(spec->on_icon);
  EXPECT_EQ(spec->png,
            std::vector<std::uint8_t>(app::tray_icon_png.begin(), app::tray_icon_png.end()));
}

// The offsets follow the PNG layout: 8 signature bytes, a 4-byte chunk length, then the chunk type
// at 12. The header's data starts at 16 with the width, the height at 20, the bit depth at 24 and
// the colour type at 25. Signature and whole header chunk take 8 + 4 + 4 + 13 + 4 = 33 bytes, so
// requiring more than 33 keeps every index below in range.
TEST(TrayIcon, TheCompiledPictureIsThe64By64RgbaPngOfTheRepository) {
  const auto& png = app::tray_icon_png;
  const std::uint8_t signature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  ASSERT_GT(png.size(), 33u);
  EXPECT_TRUE(std::equal(std::begin(signature), std::end(signature), png.begin()));
  EXPECT_EQ(std::string(png.begin() + 12, png.begin() + 16), "IHDR");
  EXPECT_EQ(big_endian(&png[16]), 64u);  // width
  EXPECT_EQ(big_endian(&png[20]), 64u);  // height
  EXPECT_EQ(png[24], 8);                 // bits per channel
  EXPECT_EQ(png[25], 6);                 // RGBA

  // The compiled array is compared byte for byte with the picture in the source tree, so replacing
  // one without the other fails here. Binary mode keeps the bytes as they are.
  std::ifstream file(QUILLMAR_SOURCE_DIR "/config/icons/tray-64.png", std::ios::binary);
  ASSERT_TRUE(file) << "config/icons/tray-64.png";
  // The extra parentheses around the first iterator keep this from being parsed as a function
  // declaration.
  std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(file)),
                                  std::istreambuf_iterator<char>());
  EXPECT_EQ(bytes, std::vector<std::uint8_t>(png.begin(), png.end()))
      << "the compiled tray icon differs from config/icons/tray-64.png";
}

// The refusal is set before app::run because the tray is built during start-up. All of it happens
// in the child process that EXPECT_DEATH makes.
TEST(TrayIcon, ARefusedIconEndsStartUp) {
  EXPECT_DEATH(
      {
        FakeDesktop desktop;
        desktop.fake_tray().build_fails = true;
        app::run(desktop);
      },
      "Failed to setup app: the tray refused the icon");
}

class TrayMenu : public ::testing::Test {
 protected:
  // Must stay above emitted_at_start_, whose initial value is read from it.
  TestApp app_ = TestApp::started();
  std::size_t emitted_at_start_ = app_->emitted().size();
  bool visible() { return *app_->popover()->is_visible(); }
  // What was emitted after start-up.
  std::vector<std::string> emitted() {
    // Start-up emits events of its own, so the first emitted_at_start_ entries are skipped.
    auto all = app_->emitted();
    return {all.begin() + static_cast<std::ptrdiff_t>(emitted_at_start_), all.end()};
  }
};

TEST_F(TrayMenu, OpenShowsThePopover) {
  ASSERT_TRUE(app_->tray_menu("open"));
  EXPECT_TRUE(visible());
  EXPECT_EQ(emitted(), std::vector<std::string>{"popover-visibility true"});
}

// Each item shows the popover first and navigates second. The second choice finds the popover
// already visible and still goes through placing and showing, so both window calls are counted
// twice.
TEST_F(TrayMenu, SettingsAndDiagnosticsShowThenNavigate) {
  ASSERT_TRUE(app_->tray_menu("diagnostics"));  // while hidden
  EXPECT_TRUE(visible());
  ASSERT_TRUE(app_->tray_menu("settings"));  // while visible: placed and shown again
  EXPECT_EQ(emitted(),
            (std::vector<std::string>{"popover-visibility true", "navigate \"diagnostics\"",
                                      "popover-visibility true", "navigate \"settings\""}));
  auto calls = app_->calls();
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "window.show"), 2);
  EXPECT_EQ(std::count_if(calls.begin(), calls.end(),
                          [](const std::string& c) {
                            return c.rfind("window.set_logical_position", 0) == 0;
                          }),
            2);
}

// With the show failing there is no visibility event, but the page is still told where to go.
TEST_F(TrayMenu, NavigateIsSentEvenWhenTheShowFails) {
  app_->popover()->fail("show");
  ASSERT_TRUE(app_->tray_menu("settings"));
  EXPECT_EQ(emitted(), std::vector<std::string>{"navigate \"settings\""});
}

TEST_F(TrayMenu, QuitExitsWithStatus0) {
  ASSERT_TRUE(app_->tray_menu("quit"));
  EXPECT_EQ(app_->exit_code(), 0);
}

// Ids are matched exactly: a different case or a trailing space makes them unknown. tray_menu
// answers true for these too, so the proof lies in the unchanged call log, the missing events and
// the unset exit code.
TEST_F(TrayMenu, UnknownIdsDoNothing) {
  auto calls = app_->calls().size();
  for (const char* id : {"Open", "QUIT", "settings ", "", "about"})
    ASSERT_TRUE(app_->tray_menu(id));
  EXPECT_EQ(app_->calls().size(), calls);
  EXPECT_TRUE(emitted().empty());
  EXPECT_FALSE(app_->exit_code());
}

}  // namespace
}  // namespace quillmar::testing
