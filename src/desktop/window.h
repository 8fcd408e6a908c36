// The popover window. Operations may be called from any thread; the shell runs them on the main
// one.
#pragma once

#include <string>

#include "base/result.h"

namespace quillmar::desktop {

struct PhysicalSize {
  double width = 0;
  double height = 0;
};

class Window {
 public:
  virtual ~Window() = default;
  virtual std::string label() const = 0;
  virtual Status show() = 0;
  virtual Status hide() = 0;
  virtual Result<bool> is_visible() = 0;
  virtual Result<bool> is_focused() = 0;
  virtual Status set_focus() = 0;
  virtual Status set_position(double x, double y) = 0;       // physical pixels
  virtual Status set_size(double width, double height) = 0;  // physical pixels
  virtual Status set_logical_size(double width, double height) = 0;
  // Top-left corner in logical pixels, fractions kept. The default converts with the window's
  // own scale factor; a shell whose platform positions in logical pixels overrides it.
  virtual Status set_logical_position(double x, double y) {
    auto scale = scale_factor();
    if (!scale) return error(scale.error());
    return set_position(x * *scale, y * *scale);
  }
  virtual Result<PhysicalSize> inner_size() = 0;  // physical pixels
  virtual Result<double> scale_factor() = 0;
  // The application-level hide: the previously active application gets the focus back.
  virtual Status hide_application() = 0;
};

// Window events the shell reports to the window-event handler.
enum class WindowEventKind { Focused, Unfocused, Moved, Resized, Other };

struct WindowEvent {
  WindowEventKind kind = WindowEventKind::Other;
};

}  // namespace quillmar::desktop
