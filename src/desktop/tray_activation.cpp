/*
 * Turns one activation into a press and release of one button or a request for the menu, never
 * both; context and unknown activations give neither.
 */
#include "desktop/tray_activation.h"

namespace quillmar::desktop {

namespace {

TrayActivationResponse click(MouseButton button) {
  return {{{button, ButtonState::Down}, {button, ButtonState::Up}}, false};
}

}  // namespace

TrayActivationResponse respond_to_activation(TrayActivation activation, bool menu_on_left_click) {
  switch (activation) {
    case TrayActivation::Trigger:
    case TrayActivation::DoubleClick:
      // A double click asks for the menu again here.
      if (menu_on_left_click) return {{}, true};
      return click(MouseButton::Left);
    case TrayActivation::MiddleClick: return click(MouseButton::Middle);
    case TrayActivation::Context:
    case TrayActivation::Unknown: break;
  }
  return {};
}

}  // namespace quillmar::desktop
