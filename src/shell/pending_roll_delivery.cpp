/*
 * Passes a roll request to the page through a mailbox with one place. Delivering stores the
 * request with its time, then shows the popover and emits an event that carries no data; the page
 * fetches the request with a take. Storing comes first, so a page that reacts at once finds it.
 */
#include "shell/pending_roll_delivery.h"

#include <optional>
#include <type_traits>
#include <utility>

#include <nlohmann/json.hpp>

#include "shell/popover/show_popover.h"

namespace quillmar::shell::pending {

bool is_fresh(desktop::Instant stored_at, desktop::Instant now) {
  return now < stored_at || now - stored_at <= pending_roll_lifetime;
}

std::string pending_roll_json(const PendingRoll& roll) {
  // The JSON library reads a list of pairs that each begin with a string as an object; the ordered
  // type keeps the keys as written.
  nlohmann::ordered_json reply = std::visit(
      [](const auto& item) -> nlohmann::ordered_json {
        using T = std::decay_t<decltype(item)>;
        if constexpr (std::is_same_v<T, PendingFavorite>) {
          return {{"kind", "favorite"}, {"id", item.id}, {"source", item.source}};
        } else if constexpr (std::is_same_v<T, PendingExpression>) {
          return {{"kind", "roll"}, {"expression", item.expression}};
        } else {
          return {{"kind", "not_understood"}};
        }
      },
      roll);
  // Ids and expressions are checked text; replacing keeps a stray byte from ending the process.
  return reply.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

void deliver_pending_roll(desktop::App& app, PendingRoll roll) {
  {
    // This block ends before the popover is shown, so a take by the page does not wait for the
    // mailbox lock.
    auto now = app.clock().monotonic_now();
    auto mailbox = app.state<PendingRolls>().lock();
    mailbox->pending = StoredPendingRoll{std::move(roll), now};
  }
  // The request stays stored when these fail; the page takes it at its start.
  (void)popover::show_popover(app);
  (void)app.emit(popover::popover_label, "pending-roll", "null");
}

std::string take_pending_roll(desktop::App& app) {
  std::optional<StoredPendingRoll> taken;
  // Read before the lock: a request delivered in between can be stored later than `now`, and
  // is_fresh counts it as fresh.
  auto now = app.clock().monotonic_now();
  {
    auto mailbox = app.state<PendingRolls>().lock();
    taken = std::move(mailbox->pending);
    // A moved-from optional still holds a value; without the reset the next take would find an
    // emptied request.
    mailbox->pending.reset();
  }
  // A stale request has left the mailbox by now, so it is gone for good.
  if (!taken || !is_fresh(taken->stored_at, now)) return "null";
  return pending_roll_json(taken->roll);
}

}  // namespace quillmar::shell::pending
