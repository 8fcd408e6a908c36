// Monitors with their work areas and scale factors, and the pointer.
#pragma once

#include <optional>
#include <vector>

#include "base/result.h"
#include "desktop/geometry.h"

namespace quillmar::desktop {

class Monitors {
 public:
  virtual ~Monitors() = default;
  virtual Result<std::vector<Monitor>> all() = 0;
  virtual Result<std::optional<Monitor>> primary() = 0;
  virtual Result<std::optional<Monitor>> at_point(PhysicalPoint p) = 0;
  virtual Result<PhysicalPoint> cursor_position() = 0;
};

}  // namespace quillmar::desktop
