// Showing and hiding the popover; every caller goes through these two.
#pragma once

#include "base/result.h"
#include "desktop/app.h"

namespace quillmar::shell::popover {

inline constexpr std::string_view popover_label = "popover";

// Places, shows and focuses the popover and emits popover-visibility true. A picker period
// does not outlive a hidden popover: showing it from hidden ends one.
Status show_popover(desktop::App& app);

// Ends any picker period, hides the popover, emits popover-visibility false and hides the
// application, so that the application active before gets the focus back.
Status dismiss_popover(desktop::App& app);

// popover-visibility with a boolean payload; its failure is ignored by callers.
void emit_popover_visibility(desktop::App& app, bool visible);

}  // namespace quillmar::shell::popover
