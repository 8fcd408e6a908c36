// The decision on one request: throttles, favourite names and the last refusal.
#pragma once

#include <chrono>
#include <cstdint>

#include "desktop/clock.h"
#include "links/request/link_action.h"
#include "links/request/link_request.h"
#include "links/request/links_state.h"

namespace quillmar::links {

inline constexpr std::chrono::milliseconds link_throttle{300};
inline constexpr std::chrono::milliseconds open_throttle{1000};

// Called with the Links lock held; `links` is the locked value. Roll, favourite and rejected
// requests take the link path while links are allowed (300 ms apart, recorded refusals);
// open requests, and every request while links are off, take the open path (1 s apart).
// A clock that reads earlier than a stored instant counts as too soon.
LinkAction decide_link_action(LinksData& links, LinkRequest request, std::uint64_t length,
                              desktop::Instant now);

}  // namespace quillmar::links
