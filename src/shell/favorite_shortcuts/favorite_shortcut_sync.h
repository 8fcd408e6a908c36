// Keeping the registered favourite shortcuts in step with the favourites list.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "desktop/app.h"
#include "persist/favorite.h"
#include "shell/favorite_shortcuts/favorite_shortcuts_state.h"

namespace quillmar::shell::favorite_shortcuts {

// Only the first 20 distinct ids of a wanted list can hold a shortcut, whether or not theirs
// can be registered.
inline constexpr std::size_t favorite_shortcut_limit = 20;

FavoriteShortcuts::Locked lock_favorite_shortcuts(desktop::App& app);

// The favourites' non-empty trimmed shortcuts become the wanted list; returns the ids whose
// shortcut is not registered. For start-up and for save_favorites (under PersistLock).
std::vector<std::string> register_favorite_shortcuts(
    desktop::App& app, const std::vector<persist::Favorite>& favorites);

// Under the caller's lock: drops every registered pair that no longer matches before anything
// new is registered, leaves unchanged pairs alone, then registers the rest in list order.
// Repeated ids, ids past the limit, the main shortcut, keys already taken, invalid or reserved
// texts and refusals make an id unavailable. The state takes over `wanted`.
std::vector<std::string> sync_favorite_shortcuts(desktop::App& app, FavoriteShortcutsData& data,
                                                 const std::optional<std::string>& main_accelerator,
                                                 std::vector<ShortcutPair> wanted);

// favorite-shortcuts-unavailable to the popover, payload the ids (possibly none); an emit
// failure is ignored.
void emit_favorite_shortcuts_unavailable(desktop::App& app, const std::vector<std::string>& ids);

}  // namespace quillmar::shell::favorite_shortcuts
