/*
 * Picks one of two throttled paths for a request and returns the action to take, changing nothing
 * but the throttle instants and the last refusal in the state it is given. An ignored request
 * leaves that state as it was, so a burst of requests does not extend its own wait. Locking and
 * carrying out the action are left to the caller.
 */
#include "links/request/decide_link_action.h"

#include <optional>
#include <string>
#include <type_traits>

#include "text/unicode_text.h"

namespace quillmar::links {

namespace {

bool too_soon(const std::optional<desktop::Instant>& last, desktop::Instant now,
              std::chrono::milliseconds gap) {
  if (!last) return false;
  if (now < *last) return true;
  // The gap excludes its end: with 300 ms, a request 299 ms after the stored instant is too soon
  // and one at 300 ms passes.
  return desktop::whole_ms_between(*last, now) < gap.count();
}

// Names compare by the full lower-case mapping; the first equal one in list order wins.
std::optional<std::string> favorite_id_named(const LinksData& links, const std::string& name) {
  auto wanted = text::full_lower_case(name);
  for (const auto& [id, favorite_name] : links.favorites) {
    if (text::full_lower_case(favorite_name) == wanted) return id;
  }
  return std::nullopt;
}

LinkAction refuse(LinksData& links, LinkRejection reason, std::uint64_t length) {
  links.last_rejection = LinkRefusal{length, reason};
  return DeliverPendingRoll{shell::pending::PendingNotUnderstood{}};
}

}  // namespace

LinkAction decide_link_action(LinksData& links, LinkRequest request, std::uint64_t length,
                              desktop::Instant now) {
  bool is_open = std::holds_alternative<OpenRequest>(request);
  if (!is_open && links.allow_links) {
    if (too_soon(links.last_link_at, now, link_throttle)) return IgnoreLink{};
    links.last_link_at = now;
    // A link also starts the open throttle, so switching links off right after a roll does not let
    // the next request open the popover early. The open path leaves last_link_at alone.
    links.last_open_at = now;
    if (auto* roll = std::get_if<RollRequest>(&request)) {
      return DeliverPendingRoll{shell::pending::PendingExpression{std::move(roll->expression)}};
    }
    if (auto* favorite = std::get_if<FavoriteRequest>(&request)) {
      if (auto id = favorite_id_named(links, favorite->name)) {
        return DeliverPendingRoll{shell::pending::PendingFavorite{std::move(*id), "link"}};
      }
      return refuse(links, LinkRejection::UnknownFavorite, length);
    }
    return refuse(links, std::get<RejectedRequest>(request).reason, length);
  }
  if (too_soon(links.last_open_at, now, open_throttle)) return IgnoreLink{};
  links.last_open_at = now;
  return OpenPopover{};
}

}  // namespace quillmar::links
