// At most one roll request waiting for the interface.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "base/guarded.h"
#include "desktop/clock.h"

namespace quillmar::shell::pending {

struct PendingFavorite {
  std::string id;
  std::string source;  // "link" or "shortcut"
};
struct PendingExpression {
  std::string expression;
};
struct PendingNotUnderstood {};

using PendingRoll = std::variant<PendingFavorite, PendingExpression, PendingNotUnderstood>;

struct StoredPendingRoll {
  PendingRoll roll;
  desktop::Instant stored_at;
};

struct PendingRollsData {
  std::optional<StoredPendingRoll> pending;
};

// Locked alone and briefly; the order of all state locks is in shell/state_lock_order.h.
struct PendingRolls : Guarded<PendingRollsData> {
  static constexpr std::string_view state_name = "quillmar_lib::shell::pending::PendingRolls";
};

}  // namespace quillmar::shell::pending
