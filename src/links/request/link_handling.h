// Carrying link requests out: holding them until start-up has finished, deciding under the
// Links lock, then acting with the lock released.
#pragma once

#include <cstdint>
#include <vector>

#include "desktop/app.h"
#include "links/request/link_action.h"
#include "links/request/link_request.h"
#include "links/request/links_state.h"
#include "persist/favorite.h"

namespace quillmar::links {

// Links, locked; the caller unlocks (or lets it go out of scope). Ends the process when
// Links was never registered.
Links::Locked lock_links(desktop::App& app);

// Before start-up has finished the request replaces any held one; afterwards it is decided
// at once. Any thread.
void handle_link_request(desktop::App& app, LinkRequest request, std::uint64_t length);

// Runs with the Links lock released: showing the popover and storing a pending roll take
// other locks.
void perform_link_action(desktop::App& app, LinkAction action);

// The last step of start-up: marks Links ready (once) and decides the held request, if any.
void end_link_holding(desktop::App& app);

// (id, name) copies of every favourite, in order, names exactly as stored. save_favorites
// calls this with PersistLock held, which comes before Links.
void set_link_favorites(desktop::App& app, const std::vector<persist::Favorite>& favorites);

}  // namespace quillmar::links
