// Whether an accelerator would be free for one favourite: the favourite form asks before saving.
#pragma once

#include <string_view>

#include "desktop/app.h"
#include "shell/shortcut/shortcut_status.h"

namespace quillmar::shell::favorite_shortcuts {

// `id` is empty for a favourite not saved yet. A free key is proven by registering it, and that
// registration is always released again; nothing else changes.
shortcut::ShortcutStatus check_favorite_shortcut(desktop::App& app, std::string_view id,
                                                 std::string_view accelerator);

}  // namespace quillmar::shell::favorite_shortcuts
