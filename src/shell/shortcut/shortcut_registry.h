// The program's global shortcuts by key identity: one handler per key, each key grabbed
// through the desktop's service. The system may let one program grab a key twice, so a key
// held here already is refused here. A key held down repeats its press; only the first press
// until the release reaches the handler, and a release only follows a press that did.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string_view>

#include "base/result.h"
#include "desktop/accelerator.h"
#include "desktop/app.h"
#include "desktop/global_shortcuts.h"

namespace quillmar::shell::shortcut {

using ShortcutHandler = std::function<void(desktop::ShortcutEvent)>;

// A leaf of the lock order (shell/state_lock_order.h).
class ShortcutRegistry {
 public:
  static constexpr std::string_view state_name = "quillmar_lib::shell::shortcut::ShortcutRegistry";

  // Becomes the service's key handler; the service must outlive the registry's use.
  explicit ShortcutRegistry(desktop::GlobalShortcuts& system);
  ShortcutRegistry(const ShortcutRegistry&) = delete;
  ShortcutRegistry& operator=(const ShortcutRegistry&) = delete;

  // Grabs the key and keeps `handler` for it; fails when it is registered here already or the
  // system refuses it. Any thread.
  Status add(const desktop::Accelerator& accelerator, ShortcutHandler handler);
  // Gives the key back and drops its handler. Any thread.
  Status remove(const desktop::Accelerator& accelerator);

  // A key event from the service (main thread): true when it belongs to a registered key,
  // key repeats included. The handler runs without the registry's lock, so it may add or remove.
  bool deliver(const desktop::Accelerator& accelerator, desktop::ShortcutEvent event);

 private:
  struct Entry {
    std::shared_ptr<ShortcutHandler> handler;
    bool granted = false;  // the system's grab went through (false while it is being asked)
    bool down = false;     // pressed and not released yet: later presses are key repeats
  };

  desktop::GlobalShortcuts& system_;
  // Guards entries_; never held across a call to the system or a handler.
  std::mutex entries_mutex_;
  std::map<desktop::Accelerator, Entry> entries_;
};

ShortcutRegistry& shortcut_registry(desktop::App& app);

}  // namespace quillmar::shell::shortcut
