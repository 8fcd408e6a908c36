// The popover window as the app drives it: each operation is recorded as "window.OPERATION"
// and printed as the driver shows it ({"window":"show"}, {"window":"position","x":..,"y":..}
// in logical pixels, ...); any operation can be made to fail.
#pragma once

#include <map>
#include <mutex>
#include <optional>
#include <string>

#include "call_log.h"
#include "desktop/window.h"

namespace quillmar::testing {

class FakeWindow final : public desktop::Window {
 public:
  FakeWindow(CallLog& log, std::string label) : log_(log), label_(std::move(label)) {}
  std::string label() const override { return label_; }
  Status show() override;
  Status hide() override;
  Result<bool> is_visible() override;
  Result<bool> is_focused() override;
  Status set_focus() override;
  Status set_position(double x, double y) override;
  Status set_size(double width, double height) override;
  Status set_logical_size(double width, double height) override;
  Status set_logical_position(double x, double y) override;
  Result<desktop::PhysicalSize> inner_size() override;
  Result<double> scale_factor() override;
  Status hide_application() override;

  // Test controls.
  void set_focused(bool focused);
  void set_scale(double scale);
  double x() const;
  double y() const;
  // Makes one operation ("show", "hide", "is_visible", "is_focused", "set_focus",
  // "set_position", "set_size", "hide_application") fail with `text` until cleared.
  void fail(const std::string& operation, std::string text = "the window refused");
  void clear_failures();

 private:
  void record(std::string call, std::string line);
  std::optional<std::string> failure(const std::string& operation) const;
  CallLog& log_;
  std::string label_;
  mutable std::mutex window_mutex_;  // guards the fields below
  bool visible_ = false;
  bool focused_ = false;
  double x_ = 0, y_ = 0, width_ = 414, height_ = 480, scale_ = 1.0;
  std::map<std::string, std::string> failures_;
};

}  // namespace quillmar::testing
