// The outcome of registering or checking an accelerator, and its JSON form.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace quillmar::shell::shortcut {

enum class ShortcutKind : std::uint8_t { registered = 0, conflict = 1, invalid = 2, reserved = 3 };

std::string_view shortcut_kind_name(ShortcutKind kind);

struct ShortcutStatus {
  ShortcutKind kind = ShortcutKind::invalid;
  std::string accelerator;  // which text each operation says

  bool operator==(const ShortcutStatus&) const = default;
};

// {"kind":"registered","accelerator":"Alt+Shift+D"}, keys in that order.
nlohmann::ordered_json shortcut_status_json(const ShortcutStatus& status);
// The compact text of shortcut_status_json.
std::string write_shortcut_status_json(const ShortcutStatus& status);

}  // namespace quillmar::shell::shortcut
