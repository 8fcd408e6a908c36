// Whether the interface's automatic update check is due: a day after the last recorded check.
#pragma once

#include <cstdint>
#include <optional>

#include "desktop/app.h"

namespace quillmar::shell::updates {

inline constexpr std::uint64_t update_check_interval_seconds = 86'400;

// Due without a record, with one in the future, or once a whole interval has passed.
bool is_update_check_due(std::optional<std::uint64_t> last_check, std::uint64_t now);

// The wall clock in whole seconds since 1970; a clock before that reads 0.
std::uint64_t wall_seconds(desktop::App& app);

// Main thread. False without an update source or a data directory; true when the settings are
// missing, unreadable or of another schema version.
bool update_check_due(desktop::App& app);

}  // namespace quillmar::shell::updates
