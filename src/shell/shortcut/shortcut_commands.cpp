/*
 * Answers the interface's two shortcut commands with the same JSON status form, so a refused text
 * comes back as an ordinary reply that carries its kind, not as an error reply.
 */
#include "shell/shortcut/shortcut_commands.h"

#include "desktop/accelerator.h"
#include "shell/shortcut/main_shortcut.h"
#include "shell/shortcut/shortcut_status.h"

namespace quillmar::shell::shortcut {

desktop::Reply set_shortcut(desktop::App& app, std::string_view accelerator) {
  auto status = set_main_shortcut(app, desktop::trim_accelerator(accelerator));
  return desktop::Reply::json(write_shortcut_status_json(status));
}

desktop::Reply shortcut_status(desktop::App& app) {
  return desktop::Reply::json(write_shortcut_status_json(get_shortcut_status(app)));
}

}  // namespace quillmar::shell::shortcut
