/*
 * Simulates a window in memory. An operation that changes it first looks up a scripted failure,
 * then updates the fields under window_mutex_, and records and prints the call once the lock is
 * released. A failed operation therefore changes nothing and leaves no record. Position and size
 * are stored in physical pixels, and scale_ converts to or from the logical ones. Queries are not
 * recorded, and inner_size and scale_factor cannot be made to fail.
 */
#include "fake_window.h"

#include <nlohmann/json.hpp>

namespace quillmar::testing {

void FakeWindow::record(std::string call, std::string line) {
  log_.record("window." + std::move(call));
  log_.print(line);
}

// Takes window_mutex_ itself, and std::mutex is not recursive, so callers must ask before they
// lock. The text is returned as a copy, which stays valid if clear_failures runs meanwhile.
std::optional<std::string> FakeWindow::failure(const std::string& operation) const {
  std::lock_guard lock(window_mutex_);
  auto it = failures_.find(operation);
  if (it == failures_.end()) return std::nullopt;
  return it->second;
}
void FakeWindow::fail(const std::string& operation, std::string text) {
  std::lock_guard lock(window_mutex_);
  failures_[operation] = std::move(text);
}
void FakeWindow::clear_failures() {
  std::lock_guard lock(window_mutex_);
  failures_.clear();
}

Status FakeWindow::show() {
  if (auto text = failure("show")) return error(*text);
  {
    std::lock_guard lock(window_mutex_);
    visible_ = true;
  }
  // Runs outside the block above, so that window_mutex_ is not held while the line is logged and
  // printed.
  record("show", R"({"window":"show"})");
  return {};
}
Status FakeWindow::hide() {
  if (auto text = failure("hide")) return error(*text);
  {
    std::lock_guard lock(window_mutex_);
    visible_ = false;
    // A hidden window cannot keep the focus, so hiding drops it; show does not give it back.
    focused_ = false;
  }
  record("hide", R"({"window":"hide"})");
  return {};
}
Result<bool> FakeWindow::is_visible() {
  if (auto text = failure("is_visible")) return error(*text);
  std::lock_guard lock(window_mutex_);
  return visible_;
}
Result<bool> FakeWindow::is_focused() {
  if (auto text = failure("is_focused")) return error(*text);
  std::lock_guard lock(window_mutex_);
  return focused_;
}
Status FakeWindow::set_focus() {
  if (auto text = failure("set_focus")) return error(*text);
  {
    std::lock_guard lock(window_mutex_);
    // Focusing a hidden window leaves it unfocused, yet the call still succeeds and is recorded.
    focused_ = visible_;
  }
  record("set_focus", R"({"window":"focus"})");
  return {};
}
Status FakeWindow::set_position(double x, double y) {
  if (auto text = failure("set_position")) return error(*text);
  double scale;
  {
    std::lock_guard lock(window_mutex_);
    x_ = x;
    y_ = y;
    // Copied under the lock, because the line is built after it is released and set_scale may run
    // in between.
    scale = scale_;
  }
  // At scale 2, x = 300 prints as 150.0 while the call log keeps 300.0. The ordered type keeps
  // "window" as the first key; plain json would sort the keys.
  nlohmann::ordered_json line{{"window", "position"}, {"x", x / scale}, {"y", y / scale}};
  record("set_position " + nlohmann::json(x).dump() + " " + nlohmann::json(y).dump(), line.dump());
  return {};
}
Status FakeWindow::set_size(double width, double height) {
  if (auto text = failure("set_size")) return error(*text);
  double scale;
  {
    std::lock_guard lock(window_mutex_);
    width_ = width;
    height_ = height;
    scale = scale_;
  }
  nlohmann::ordered_json line{
      {"window", "size"}, {"width", width / scale}, {"height", height / scale}};
  record("set_size " + nlohmann::json(width).dump() + " " + nlohmann::json(height).dump(),
         line.dump());
  return {};
}
// The logical forms print the values as the app set them.
Status FakeWindow::set_logical_size(double width, double height) {
  // Shares the "set_size" failure with the physical form; there is no separate name for the
  // logical one.
  if (auto text = failure("set_size")) return error(*text);
  {
    std::lock_guard lock(window_mutex_);
    // Stored as physical pixels: a width of 414 at scale 2 becomes 828, which inner_size then
    // returns.
    width_ = width * scale_;
    height_ = height * scale_;
  }
  nlohmann::ordered_json line{{"window", "size"}, {"width", width}, {"height", height}};
  record("set_logical_size " + nlohmann::json(width).dump() + " " + nlohmann::json(height).dump(),
         line.dump());
  return {};
}
Status FakeWindow::set_logical_position(double x, double y) {
  // Fails under "set_position", as the physical form does.
  if (auto text = failure("set_position")) return error(*text);
  {
    std::lock_guard lock(window_mutex_);
    x_ = x * scale_;
    y_ = y * scale_;
  }
  nlohmann::ordered_json line{{"window", "position"}, {"x", x}, {"y", y}};
  record("set_logical_position " + nlohmann::json(x).dump() + " " + nlohmann::json(y).dump(),
         line.dump());
  return {};
}
Result<desktop::PhysicalSize> FakeWindow::inner_size() {
  std::lock_guard lock(window_mutex_);
  return desktop::PhysicalSize{width_, height_};
}
Result<double> FakeWindow::scale_factor() {
  std::lock_guard lock(window_mutex_);
  return scale_;
}
Status FakeWindow::hide_application() {
  if (auto text = failure("hide_application")) return error(*text);
  record("hide_application", R"({"app":"hide"})");
  return {};
}
// Sets the flag directly, with no record and no look at visible_, as if focus moved without the
// app asking.
void FakeWindow::set_focused(bool focused) {
  std::lock_guard lock(window_mutex_);
  focused_ = focused;
}
// Stored physical values stay as they are, so only later conversions use the new scale.
void FakeWindow::set_scale(double scale) {
  std::lock_guard lock(window_mutex_);
  scale_ = scale;
}
double FakeWindow::x() const {
  std::lock_guard lock(window_mutex_);
  return x_;
}
double FakeWindow::y() const {
  std::lock_guard lock(window_mutex_);
  return y_;
}

}  // namespace quillmar::testing
