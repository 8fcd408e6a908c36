// The tray icon (QSystemTrayIcon) with its menu. Qt reports a click as one activation, so the
// handler gets a button-down and a button-up together.
#pragma once

#include <memory>

#include "desktop/qt/main_thread.h"
#include "desktop/tray.h"

class QMenu;
class QSystemTrayIcon;

namespace quillmar::desktop::qt {

class QtTray final : public Tray {
 public:
  explicit QtTray(MainThread& main);
  ~QtTray() override;
  Status build(TraySpec spec) override;
  Result<std::optional<TrayIconRect>> icon_rect(const std::string& id) override;
  // Main thread: removes the icon (at exit).
  void remove();

 private:
  void deliver(MouseButton button, ButtonState state);

  MainThread& main_;
  TraySpec spec_;                          // main thread only
  std::unique_ptr<QMenu> menu_;            // main thread only
  std::unique_ptr<QSystemTrayIcon> icon_;  // main thread only
};

}  // namespace quillmar::desktop::qt
