// Handing a roll request from outside the interface (a shortcut, a link) to the page through
// the one-place mailbox PendingRolls.
#pragma once

#include <chrono>
#include <string>

#include "desktop/app.h"
#include "desktop/clock.h"
#include "shell/pending_rolls.h"

namespace quillmar::shell::pending {

// A request older than this is dropped by the take: the user has moved on.
inline constexpr std::chrono::seconds pending_roll_lifetime{5};

// Exactly 5 s still counts (at nanosecond precision); a clock that reads earlier than the store
// counts as fresh.
bool is_fresh(desktop::Instant stored_at, desktop::Instant now);

// Compact JSON: {"kind":"favorite","id":..,"source":..}, {"kind":"roll","expression":..} or
// {"kind":"not_understood"}.
std::string pending_roll_json(const PendingRoll& roll);

// Stores the request (replacing one that waits), shows the popover and emits pending-roll.
void deliver_pending_roll(desktop::App& app, PendingRoll roll);

// The take_pending_roll command: empties the mailbox; the request's JSON, or null when there
// was none or it is stale.
std::string take_pending_roll(desktop::App& app);

}  // namespace quillmar::shell::pending
