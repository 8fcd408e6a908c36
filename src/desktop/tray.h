// The tray (status-bar) icon with its menu.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "base/result.h"
#include "desktop/geometry.h"

namespace quillmar::desktop {

struct TrayMenuItem {
  std::string id;
  std::string label;
  bool enabled = true;
};

enum class MouseButton { Left, Right, Middle };
enum class ButtonState { Down, Up };

// The icon's rectangle as the platform gives it: physical integers or logical floats.
struct TrayIconRect {
  bool logical = false;
  double x = 0;
  double y = 0;
  double width = 0;
  double height = 0;
};

struct TrayIconEvent {
  enum class Kind { Click, DoubleClick, Enter, Move, Leave } kind = Kind::Click;
  MouseButton button = MouseButton::Left;
  ButtonState state = ButtonState::Up;
  PhysicalPoint position;
  TrayIconRect rect;
  std::string icon_id;
};

struct TraySpec {
  std::string id;
  std::string tooltip;
  std::vector<std::uint8_t> png;  // RGBA PNG
  std::vector<TrayMenuItem> menu;
  bool menu_on_left_click = false;
  std::function<void(const std::string& item_id)> on_menu;
  std::function<void(const TrayIconEvent&)> on_icon;
};

class Tray {
 public:
  virtual ~Tray() = default;
  // Builds the icon and keeps it for the rest of the run.
  virtual Status build(TraySpec spec) = 0;
  // The rectangle of the built icon with this identifier: an error when there is no such icon
  // or the platform cannot say, none when it knows the icon but not where it is.
  virtual Result<std::optional<TrayIconRect>> icon_rect(const std::string& id) {
    (void)id;
    return error("tray icon rectangle unavailable");
  }
};

}  // namespace quillmar::desktop
