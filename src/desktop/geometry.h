// Rectangles and monitors as the desktop reports them.
#pragma once

#include <optional>
#include <string>

namespace quillmar::desktop {

// A rectangle in physical pixels.
struct ScreenRect {
  double x = 0;
  double y = 0;
  double width = 0;
  double height = 0;
  bool operator==(const ScreenRect&) const = default;
};

struct Monitor {
  std::optional<std::string> name;  // none where the platform gives no name
  ScreenRect bounds;                // physical pixels
  ScreenRect work_area;             // physical pixels, without panels and docks
  double scale_factor = 1.0;
  bool primary = false;
  bool operator==(const Monitor&) const = default;
};

struct PhysicalPoint {
  double x = 0;
  double y = 0;
};

}  // namespace quillmar::desktop
