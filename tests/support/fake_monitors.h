// The screens as the test sets them (one 1920 x 1080 primary to begin with), and the pointer;
// any query can be made to fail.
#pragma once

#include <functional>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "desktop/monitors.h"

namespace quillmar::testing {

class FakeMonitors final : public desktop::Monitors {
 public:
  FakeMonitors();
  Result<std::vector<desktop::Monitor>> all() override;
  Result<std::optional<desktop::Monitor>> primary() override;
  Result<std::optional<desktop::Monitor>> at_point(desktop::PhysicalPoint p) override;
  Result<desktop::PhysicalPoint> cursor_position() override;
  void set(std::vector<desktop::Monitor> monitors);
  void set_cursor(desktop::PhysicalPoint p);
  // Makes one query ("all", "primary", "at_point") fail until cleared.
  void fail(const std::string& query);
  void clear_failures();
  // Runs at every listing of all monitors, outside the fake's own lock: a test looks at the
  // caller's locks from there.
  void on_all(std::function<void()> probe);

 private:
  std::mutex monitors_mutex_;  // guards monitors_, cursor_ and failing_
  std::vector<desktop::Monitor> monitors_;
  desktop::PhysicalPoint cursor_;
  std::set<std::string> failing_;
  std::function<void()> on_all_;  // set before the backend runs; read only by all()
};

}  // namespace quillmar::testing
