// The commands that store one group of settings each: the main shortcut, the 3D preference,
// the colours, the sound switches and the last custom roll. They only store; applying a change
// is left to the interface and to other commands.
#pragma once

#include <string>
#include <string_view>

#include "desktop/app.h"
#include "desktop/command.h"
#include "persist/last_custom.h"

namespace quillmar::persist {

inline constexpr std::string_view not_a_color_text = "not a color";
inline constexpr std::string_view not_a_custom_roll_text = "not a custom roll";

// The text exactly as given, spaces included; nothing is registered.
desktop::Reply save_shortcut(desktop::App& app, const std::string& shortcut);

// Stored as given, so the preference never returns to "not chosen" from here.
desktop::Reply save_three_d(desktop::App& app, bool enabled);

// Each colour is stored only when valid, independently; the file is written either way. A write
// error comes first, then "not a color" when either was refused.
desktop::Reply save_appearance(desktop::App& app, const std::string& dice_color,
                               const std::string& tray_color);

desktop::Reply save_sounds(desktop::App& app, bool dice, bool natural_twenty, bool natural_one);

// Stored exactly as received once it passes is_valid_last_custom; a refused roll touches no file.
desktop::Reply save_last_custom(desktop::App& app, const LastCustom& roll);

}  // namespace quillmar::persist
