// What an activation of the tray icon, as the toolkit reports it, becomes for the icon's handler.
// The toolkit reports the second of two quick left clicks only as a double click; it is still a
// click, so it becomes one more press and release like the first.
#pragma once

#include <vector>

#include "desktop/tray.h"

namespace quillmar::desktop {

// The toolkit's reasons for activating the icon, in our own terms.
enum class TrayActivation { Trigger, DoubleClick, MiddleClick, Context, Unknown };

struct TrayButtonEvent {
  MouseButton button = MouseButton::Left;
  ButtonState state = ButtonState::Up;
  bool operator==(const TrayButtonEvent&) const = default;
};

// Button events to hand to the icon's handler in order, or the menu to open.
struct TrayActivationResponse {
  std::vector<TrayButtonEvent> events;
  bool open_menu = false;
  bool operator==(const TrayActivationResponse&) const = default;
};

// A context activation gets nothing: the toolkit opens the context menu by itself.
TrayActivationResponse respond_to_activation(TrayActivation activation, bool menu_on_left_click);

}  // namespace quillmar::desktop
