// The interface's popover commands: hide it, and ask for a size.
#pragma once

#include <string_view>

#include "desktop/app.h"
#include "desktop/command.h"

namespace quillmar::shell::popover {

inline constexpr std::string_view popover_size_refused_text =
    "Popover size must be a positive number.";

// hide_popover: null, or the shell's error text.
desktop::Reply hide_popover(desktop::App& app);

// set_popover_size: keeps the size (logical pixels) for every later placement and places the
// popover now; replies the size it got, in whole logical pixels, or the request unchanged when
// there is no monitor to place it on.
desktop::Reply set_popover_size(desktop::App& app, double width, double height);

}  // namespace quillmar::shell::popover
