// The main global shortcut: its last status and the accelerator registered now.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "desktop/guarded.h"

namespace quillmar::shell::shortcut {

// Outcome of registering or checking an accelerator.
struct ShortcutStatus {
  std::string kind = "invalid";  // "registered", "conflict", "invalid" or "reserved"
  std::string accelerator;
  bool operator==(const ShortcutStatus&) const = default;
};

struct ShortcutData {
  ShortcutStatus status;
  std::optional<std::string> registered;
};

struct ShortcutState : desktop::Guarded<ShortcutData> {
  static constexpr std::string_view state_name = "quillmar_lib::shell::shortcut::ShortcutState";
};

}  // namespace quillmar::shell::shortcut
