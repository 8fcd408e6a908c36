// Screens as Qt reports them, in physical pixels (logical geometry times the device pixel ratio).
#pragma once

#include "desktop/monitors.h"
#include "desktop/qt/main_thread.h"

namespace quillmar::desktop::qt {

class QtMonitors final : public Monitors {
 public:
  explicit QtMonitors(MainThread& main) : main_(main) {}
  Result<std::vector<Monitor>> all() override;
  Result<std::optional<Monitor>> primary() override;
  Result<std::optional<Monitor>> at_point(PhysicalPoint p) override;
  Result<PhysicalPoint> cursor_position() override;

 private:
  MainThread& main_;
};

// Main thread only: every screen as a Monitor.
std::vector<Monitor> current_monitors();
// Main thread only: the pointer in physical pixels.
PhysicalPoint current_cursor_position();

}  // namespace quillmar::desktop::qt
