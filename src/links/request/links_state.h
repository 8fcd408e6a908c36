// Link handling's state: favourite names, throttle instants, the held request, the last
// refusal, readiness and the allow-links switch.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/guarded.h"
#include "desktop/clock.h"
#include "links/request/link_rejection.h"
#include "links/request/link_request.h"

namespace quillmar::links {

struct HeldLinkRequest {
  LinkRequest request;
  std::uint64_t length = 0;
};

// What the diagnostics report shows as its lastLink entry.
struct LinkRefusal {
  std::uint64_t length = 0;
  LinkRejection reason = LinkRejection::TooLong;
};

struct LinksData {
  std::vector<std::pair<std::string, std::string>> favorites;  // id, name
  std::optional<desktop::Instant> last_link_at;  // last request past the link throttle
  std::optional<desktop::Instant> last_open_at;  // last request past either throttle
  std::optional<HeldLinkRequest> held;           // the newest request of the start-up period
  std::optional<LinkRefusal> last_rejection;     // last refused request past the link throttle
  bool ready = false;                            // start-up has finished; never turns back
  bool allow_links = true;                       // links and command lines may roll
};

// Held only while a request is decided or stored and while a field is replaced or read,
// never while an action runs (showing the popover takes other locks).
struct Links : Guarded<LinksData> {
  static constexpr std::string_view state_name = "quillmar_lib::links::Links";
};

}  // namespace quillmar::links
