// The tray icon as the app built it, with the rectangle the platform reports for it; the
// desktop hands clicks and menu choices to the handlers of the built spec.
#pragma once

#include <mutex>
#include <optional>
#include <string>

#include "desktop/tray.h"

namespace quillmar::testing {

class FakeTray final : public desktop::Tray {
 public:
  Status build(desktop::TraySpec spec) override;
  Result<std::optional<desktop::TrayIconRect>> icon_rect(const std::string& id) override;
  // The platform refuses the icon (set before start-up).
  bool build_fails = false;
  // What the platform reports as the icon's rectangle; none: it knows no rectangle.
  void set_rect(std::optional<desktop::TrayIconRect> rect);
  void set_rect_fails(bool fails);
  std::optional<desktop::TrayIconRect> rect();
  // Written by build (main thread, under the lock); tests read it on the main thread.
  std::optional<desktop::TraySpec> spec;

 private:
  std::mutex tray_mutex_;  // guards writes of spec, and rect_ and rect_fails_
  std::optional<desktop::TrayIconRect> rect_;
  bool rect_fails_ = false;
};

}  // namespace quillmar::testing
