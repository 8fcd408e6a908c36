// System-wide shortcuts on X11: passive key grabs on the root window, through xcb. This file
// only turns an accelerator into grabs and grabbed key events back into accelerators; handlers,
// repeated presses and keys registered twice are the core's (shell/shortcut/shortcut_registry.h).
//
// A key is named by its physical position, as the interface records it from
// KeyboardEvent.code, so a shortcut means the same key on every layout. The grab is made plain
// and with NumLock, CapsLock and both, and those two bits are ignored when a key arrives. The
// X server refuses a key another client holds (BadAccess). Without an X11 connection (Wayland)
// every registration is refused. Grabs and key events live on the main thread; a call from
// another thread waits for the main thread to do it. The server repeats a held key as a release
// and a press with one timestamp; those pairs are dropped here (desktop/key_repeat_filter.h), so
// a hold is one press. Detectable auto-repeat would do it in the server, but on Qt's connection
// it also takes the repeat flag off the keys typed in the popover.
#pragma once

#include <QAbstractNativeEventFilter>
#include <QObject>

#include <cstdint>
#include <vector>

#include "desktop/global_shortcuts.h"
#include "desktop/key_repeat_filter.h"
#include "desktop/qt/main_thread.h"

namespace quillmar::desktop::qt {

class X11GlobalShortcuts final : public GlobalShortcuts, private QAbstractNativeEventFilter {
 public:
  explicit X11GlobalShortcuts(MainThread& main);
  ~X11GlobalShortcuts() override;
  X11GlobalShortcuts(const X11GlobalShortcuts&) = delete;
  X11GlobalShortcuts& operator=(const X11GlobalShortcuts&) = delete;

  void set_key_handler(ShortcutKeyHandler handler) override;
  Status register_shortcut(const Accelerator& accelerator) override;
  Status unregister_shortcut(const Accelerator& accelerator) override;
  // Main thread, at exit: gives every key back at once, so that the program started by a
  // restart can grab them while this process is still ending.
  void release_all();

 private:
  struct Grab {
    Accelerator accelerator;
    std::uint8_t keycode = 0;
    std::uint16_t modifiers = 0;  // X modifier mask without NumLock and CapsLock
  };

  Status grab(const Accelerator& accelerator);
  Status ungrab(const Accelerator& accelerator);
  bool nativeEventFilter(const QByteArray& event_type, void* message, qintptr* result) override;
  // Offers a release of `keycode` to each grab of that key until one takes it.
  bool deliver_release(std::uint8_t keycode);
  void flush_held_release();

  MainThread& main_;
  ShortcutKeyHandler key_handler_;  // set before the first grab; called on the main thread
  bool filter_installed_ = false;   // main thread
  std::vector<Grab> grabs_;         // main thread only
  KeyRepeatFilter repeats_;         // main thread only
  QObject flush_context_;           // cancels a pending flush when this goes
};

}  // namespace quillmar::desktop::qt
