// System-wide keyboard shortcuts. Registration and handlers run on the main thread.
#pragma once

#include <functional>
#include <string>

#include "base/result.h"

namespace quillmar::desktop {

enum class ShortcutEvent { Pressed, Released };

class GlobalShortcuts {
 public:
  virtual ~GlobalShortcuts() = default;
  // Fails with a text when the accelerator does not parse or the system refuses it
  // (held by another program, or already by this one).
  virtual Status register_shortcut(const std::string& accelerator,
                                   std::function<void(ShortcutEvent)> handler) = 0;
  virtual Status unregister_shortcut(const std::string& accelerator) = 0;
  virtual bool is_registered(const std::string& accelerator) = 0;
};

}  // namespace quillmar::desktop
