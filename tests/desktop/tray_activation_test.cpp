// The toolkit's tray activations as the icon's handler gets them, and the toggle they make.
#include "desktop/tray_activation.h"

#include <gtest/gtest.h>

#include "test_app.h"

namespace quillmar::testing {
namespace {

using desktop::ButtonState;
using desktop::MouseButton;
using desktop::TrayActivation;
using desktop::TrayActivationResponse;

const TrayActivationResponse left_click{
    {{MouseButton::Left, ButtonState::Down}, {MouseButton::Left, ButtonState::Up}}};
const TrayActivationResponse middle_click{
    {{MouseButton::Middle, ButtonState::Down}, {MouseButton::Middle, ButtonState::Up}}};
const TrayActivationResponse open_menu{{}, true};
const TrayActivationResponse nothing{};

TEST(TrayActivation, EachActivationBecomesButtonEventsOrTheMenu) {
  struct Case {
    TrayActivation activation;
    bool menu_on_left_click;
    TrayActivationResponse expected;
  };
  const Case cases[] = {
      {TrayActivation::Trigger, false, left_click},
      {TrayActivation::DoubleClick, false, left_click},  // the second click of a quick pair
      {TrayActivation::MiddleClick, false, middle_click},
      {TrayActivation::Context, false, nothing},  // the toolkit opens the context menu itself
      {TrayActivation::Unknown, false, nothing},
      {TrayActivation::Trigger, true, open_menu},
      {TrayActivation::DoubleClick, true, open_menu},
      {TrayActivation::MiddleClick, true, middle_click},
      {TrayActivation::Context, true, nothing},
      {TrayActivation::Unknown, true, nothing},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << "activation " << static_cast<int>(c.activation)
                                      << ", menu on left click " << c.menu_on_left_click);
    EXPECT_EQ(desktop::respond_to_activation(c.activation, c.menu_on_left_click), c.expected);
  }
}

// What the toolkit reports for two quick left clicks, handed on as the Qt tray hands it.
TEST(TrayActivation, AClickThenADoubleClickShowsThePopoverThenHidesIt) {
  auto app = TestApp::started();
  auto activate = [&](TrayActivation activation) {
    for (const auto& button : desktop::respond_to_activation(activation, false).events) {
      desktop::TrayIconEvent event;
      event.button = button.button;
      event.state = button.state;
      event.position = {1250, 10};
      event.rect = {true, 1240, 0, 22, 22};
      event.icon_id = "quillmar";
      ASSERT_TRUE(app->tray_event(event));
    }
  };
  activate(TrayActivation::Trigger);
  EXPECT_TRUE(*app->popover()->is_visible());
  app->advance(std::chrono::milliseconds(120));
  activate(TrayActivation::DoubleClick);
  EXPECT_FALSE(*app->popover()->is_visible());
}

}  // namespace
}  // namespace quillmar::testing
