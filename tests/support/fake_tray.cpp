/*
 * Keeps the spec given to build and answers icon_rect from what the test set, with one mutex
 * around the shared fields.
 */
#include "fake_tray.h"

namespace quillmar::testing {

Status FakeTray::build(desktop::TraySpec built) {
  // Returns before spec is written, so a refused build leaves it as it was.
  if (build_fails) return error("the tray refused the icon");
  std::lock_guard lock(tray_mutex_);
  spec = std::move(built);
  return {};
}
Result<std::optional<desktop::TrayIconRect>> FakeTray::icon_rect(const std::string& id) {
  std::lock_guard lock(tray_mutex_);
  // Checked ahead of rect_fails_, so an unknown id gets this error even then.
  if (!spec || spec->id != id) return error("tray icon not found");
  if (rect_fails_) return error("the tray icon's rectangle cannot be read");
  return rect_;
}
void FakeTray::set_rect(std::optional<desktop::TrayIconRect> rect) {
  std::lock_guard lock(tray_mutex_);
  rect_ = rect;
}
void FakeTray::set_rect_fails(bool fails) {
  std::lock_guard lock(tray_mutex_);
  rect_fails_ = fails;
}
std::optional<desktop::TrayIconRect> FakeTray::rect() {
  std::lock_guard lock(tray_mutex_);
  return rect_;
}

}  // namespace quillmar::testing
