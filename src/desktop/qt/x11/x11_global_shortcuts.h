// System-wide shortcuts on X11: passive key grabs on the root window, through xcb.
//
// A key is named by its physical position, as the interface records it from
// KeyboardEvent.code, so a shortcut means the same key on every layout. The grab is made plain
// and with NumLock, CapsLock and both, and those two bits are ignored when a key arrives. The
// X server refuses a key another client holds (BadAccess); one this program holds already is
// refused here, since the server lets one client grab a key twice. Without an X11 connection
// (Wayland) every registration is refused. Grabs and handlers live on the main thread; a call
// from another thread waits for the main thread to do it.
#pragma once

#include <QAbstractNativeEventFilter>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "desktop/global_shortcuts.h"
#include "desktop/qt/main_thread.h"

namespace quillmar::desktop::qt {

class X11GlobalShortcuts final : public GlobalShortcuts, private QAbstractNativeEventFilter {
 public:
  explicit X11GlobalShortcuts(MainThread& main);
  ~X11GlobalShortcuts() override;
  X11GlobalShortcuts(const X11GlobalShortcuts&) = delete;
  X11GlobalShortcuts& operator=(const X11GlobalShortcuts&) = delete;

  Status register_shortcut(const std::string& accelerator,
                           std::function<void(ShortcutEvent)> handler) override;
  Status unregister_shortcut(const std::string& accelerator) override;
  bool is_registered(const std::string& accelerator) override;

 private:
  struct Grab {
    std::uint8_t keycode = 0;
    std::uint16_t modifiers = 0;  // X modifier mask without NumLock and CapsLock
    std::shared_ptr<std::function<void(ShortcutEvent)>> handler;
    bool down = false;  // pressed and not yet released: later presses are key repeats
  };

  Status grab(const std::string& accelerator, std::function<void(ShortcutEvent)> handler);
  Status ungrab(const std::string& accelerator);
  bool nativeEventFilter(const QByteArray& event_type, void* message, qintptr* result) override;

  MainThread& main_;
  bool filter_installed_ = false;  // main thread
  std::vector<Grab> grabs_;        // main thread only
};

}  // namespace quillmar::desktop::qt
