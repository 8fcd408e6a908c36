/*
 * Answers monitor queries from a list that starts with one primary monitor and that set replaces.
 * fail takes the name of a query, "all", "primary" or "at_point", which then returns an error
 * until clear_failures.
 */
#include "fake_monitors.h"

#include <utility>

namespace quillmar::testing {

FakeMonitors::FakeMonitors() {
  monitors_.push_back({"fake-0", {0, 0, 1920, 1080}, {0, 32, 1920, 1048}, 1.0, true});
}
Result<std::vector<desktop::Monitor>> FakeMonitors::all() {
  // Runs before the lock is taken, so the probe can call set or fail and this same query reflects
  // it.
  if (on_all_) on_all_();
  std::lock_guard lock(monitors_mutex_);
  if (failing_.count("all")) return error("the monitors cannot be listed");
  return monitors_;
}
Result<std::optional<desktop::Monitor>> FakeMonitors::primary() {
  std::lock_guard lock(monitors_mutex_);
  if (failing_.count("primary")) return error("the primary monitor cannot be read");
  for (const auto& m : monitors_) {
    if (m.primary) return std::optional<desktop::Monitor>(m);
  }
  return std::optional<desktop::Monitor>();
}
Result<std::optional<desktop::Monitor>> FakeMonitors::at_point(desktop::PhysicalPoint p) {
  std::lock_guard lock(monitors_mutex_);
  if (failing_.count("at_point")) return error("the monitor at the point cannot be read");
  for (const auto& m : monitors_) {
    const auto& b = m.bounds;
    // Right and bottom edges are exclusive: with x from 0 and width 1920, 1919 matches and 1920
    // belongs to a neighbour starting there, if there is one. Where bounds overlap, the first in
    // the list wins.
    if (p.x >= b.x && p.x < b.x + b.width && p.y >= b.y && p.y < b.y + b.height) {
      return std::optional<desktop::Monitor>(m);
    }
  }
  return std::optional<desktop::Monitor>();
}
Result<desktop::PhysicalPoint> FakeMonitors::cursor_position() {
  std::lock_guard lock(monitors_mutex_);
  return cursor_;
}
void FakeMonitors::set(std::vector<desktop::Monitor> monitors) {
  std::lock_guard lock(monitors_mutex_);
  monitors_ = std::move(monitors);
}
void FakeMonitors::set_cursor(desktop::PhysicalPoint p) {
  std::lock_guard lock(monitors_mutex_);
  cursor_ = p;
}
void FakeMonitors::fail(const std::string& query) {
  std::lock_guard lock(monitors_mutex_);
  failing_.insert(query);
}
void FakeMonitors::on_all(std::function<void()> probe) { on_all_ = std::move(probe); }
void FakeMonitors::clear_failures() {
  std::lock_guard lock(monitors_mutex_);
  failing_.clear();
}

}  // namespace quillmar::testing
