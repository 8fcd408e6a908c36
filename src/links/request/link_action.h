// What a link request leads to.
#pragma once

#include <variant>

#include "shell/pending_rolls.h"

namespace quillmar::links {

// Hand the interface a roll, a favourite (source "link") or a "not understood" notice.
struct DeliverPendingRoll {
  shell::pending::PendingRoll roll;
};
// Show the popover if it is hidden.
struct OpenPopover {};
// Throttled: nothing happens and nothing changes.
struct IgnoreLink {};
// Waits in Links until start-up has finished.
struct HoldLink {};

using LinkAction = std::variant<DeliverPendingRoll, OpenPopover, IgnoreLink, HoldLink>;

}  // namespace quillmar::links
