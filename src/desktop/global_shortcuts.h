// System-wide key grabs. The service turns an accelerator into the system's grab and reports
// the presses and releases of grabbed keys; which handler a key has, whether it is taken
// already and which press is a key repeat, the program keeps itself (shell/shortcut).
#pragma once

#include <functional>

#include "base/result.h"
#include "desktop/accelerator.h"

namespace quillmar::desktop {

enum class ShortcutEvent { Pressed, Released };

// A press or release of a grabbed key, on the main thread, with the accelerator it was grabbed
// as. Returns whether the program took the event; one it did not take goes on as usual.
using ShortcutKeyHandler = std::function<bool(const Accelerator&, ShortcutEvent)>;

class GlobalShortcuts {
 public:
  virtual ~GlobalShortcuts() = default;
  // Set once, before the first grab.
  virtual void set_key_handler(ShortcutKeyHandler handler) = 0;
  // Grabs run on the main thread; a call from another thread waits for it. Fails with a text
  // when the system refuses the key (held by another program, or no way to grab keys).
  virtual Status register_shortcut(const Accelerator& accelerator) = 0;
  virtual Status unregister_shortcut(const Accelerator& accelerator) = 0;
};

}  // namespace quillmar::desktop
