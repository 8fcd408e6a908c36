#include "shell/shortcut/shortcut_status.h"

namespace quillmar::shell::shortcut {

std::string_view shortcut_kind_name(ShortcutKind kind) {
  switch (kind) {
    case ShortcutKind::registered: return "registered";
    case ShortcutKind::conflict: return "conflict";
    case ShortcutKind::invalid: return "invalid";
    case ShortcutKind::reserved: return "reserved";
  }
  return "invalid";
}

nlohmann::ordered_json shortcut_status_json(const ShortcutStatus& status) {
  return {{"kind", shortcut_kind_name(status.kind)}, {"accelerator", status.accelerator}};
}

std::string write_shortcut_status_json(const ShortcutStatus& status) {
  // A saved text is not re-checked for UTF-8; a stray byte must not end the process.
  return shortcut_status_json(status).dump(-1, ' ', false,
                                           nlohmann::ordered_json::error_handler_t::replace);
}

}  // namespace quillmar::shell::shortcut
