// Native picker periods: while the interface has a file dialog or a colour panel open, a focus
// loss of the popover is the picker taking the focus, not the user leaving.
#pragma once

#include <chrono>
#include <cstdint>

#include "desktop/app.h"
#include "desktop/clock.h"
#include "shell/picker/picker_kind.h"

namespace quillmar::shell::picker {

inline constexpr std::chrono::seconds color_grace{30};
inline constexpr std::chrono::seconds file_grace{60};
// After a picker closes on a popover that lost the focus meanwhile, look again this much later.
inline constexpr std::chrono::milliseconds post_close_check{400};

std::chrono::seconds grace_period(bool is_color);

// Whether a period opened at `opened_at` still covers a focus loss at `now`, in whole seconds;
// a clock that reads earlier than the opening still does.
bool within_grace(desktop::Instant opened_at, desktop::Instant now, bool is_color);

// The set_picker_open command. An opening counts only while the popover is visible; it starts
// a watchdog that ends the period after its grace. A close after a focus loss schedules
// a check that hides the popover if it is still up without the focus.
void set_picker_open(desktop::App& app, bool open, PickerKind kind);

// The watchdog of the opening numbered `openings`: ends that period (not a newer one) and
// hides the popover when it is visible without the focus.
void expire_picker_period(desktop::App& app, std::uint64_t openings);

// The post-close check: unless a new period started, hides the popover when it is visible
// without the focus.
void hide_popover_if_unfocused(desktop::App& app);

}  // namespace quillmar::shell::picker
