/*
 * Passes each request through a decision made under the Links lock and then an action taken after
 * the lock's scope has closed. Until end_link_holding sets ready, a request is only stored; that
 * call then decides it with the same function as later ones.
 */
#include "links/request/link_handling.h"

#include <optional>
#include <type_traits>
#include <utility>

#include "links/request/decide_link_action.h"
#include "shell/pending_roll_delivery.h"
#include "shell/popover/show_popover.h"

namespace quillmar::links {

Links::Locked lock_links(desktop::App& app) { return app.state<Links>().lock(); }

void handle_link_request(desktop::App& app, LinkRequest request, std::uint64_t length) {
  LinkAction action = HoldLink{};
  {
    auto links = lock_links(app);
    // Read under the lock, so instants are stored in the order of the decisions. Read earlier, a
    // thread that waited could bring a time before the stored one and be throttled.
    auto now = app.clock().monotonic_now();
    if (links->ready) {
      action = decide_link_action(*links, std::move(request), length, now);
    } else {
      // Only the newest request of the start-up period survives.
      links->held = HeldLinkRequest{std::move(request), length};
    }
  }
  perform_link_action(app, std::move(action));
}

void perform_link_action(desktop::App& app, LinkAction action) {
  if (auto* deliver = std::get_if<DeliverPendingRoll>(&action)) {
    shell::pending::deliver_pending_roll(app, std::move(deliver->roll));
    return;
  }
  if (std::holds_alternative<OpenPopover>(action)) {
    auto window = app.window(shell::popover::popover_label);
    if (!window) return;
    auto visible = (*window)->is_visible();
    // A window whose visibility cannot be read is left alone, like a visible one.
    if (!visible || *visible) return;
    (void)shell::popover::show_popover(app);
  }
}

void end_link_holding(desktop::App& app) {
  std::optional<LinkAction> action;
  {
    auto links = lock_links(app);
    auto now = app.clock().monotonic_now();
    if (links->ready) return;
    // Set in the same locked section that takes the held request, so a request from another thread
    // is either taken here or decided by its own call.
    links->ready = true;
    if (auto held = std::exchange(links->held, std::nullopt)) {
      action = decide_link_action(*links, std::move(held->request), held->length, now);
    }
  }
  if (action) perform_link_action(app, std::move(*action));
}

void set_link_favorites(desktop::App& app, const std::vector<persist::Favorite>& favorites) {
  std::vector<std::pair<std::string, std::string>> pairs;
  pairs.reserve(favorites.size());
  for (const auto& favorite : favorites) pairs.emplace_back(favorite.id, favorite.name);
  lock_links(app)->favorites = std::move(pairs);
}

}  // namespace quillmar::links
