/*
 * Brings the registered favourite shortcuts in line with a new wanted list. A sync first releases
 * pairs that no longer match, then walks the list in order and registers what is missing, so
 * earlier favourites win a contested key. The caller holds the favourites lock for the whole sync,
 * which keeps the stored lists and the system's registrations in step. Ids that end up without
 * their shortcut are both stored and returned.
 */
#include "shell/favorite_shortcuts/favorite_shortcut_sync.h"

#include <algorithm>
#include <set>
#include <utility>

#include <nlohmann/json.hpp>

#include "desktop/accelerator.h"
#include "shell/popover/show_popover.h"
#include "shell/shortcut/global_shortcut.h"
#include "shell/shortcut/main_shortcut.h"
#include "shell/shortcut/validate_accelerator.h"

namespace quillmar::shell::favorite_shortcuts {

namespace {

using shortcut::same_shortcut;

// The lambda keeps a reference to `id`, so it must be used while that string lives.
auto with_id(const std::string& id) {
  return [&id](const ShortcutPair& pair) { return pair.first == id; };
}

// Step 1: what no longer matches goes first, so a key moving to another favourite is free.
void drop_changed(desktop::App& app, FavoriteShortcutsData& data,
                  const std::vector<ShortcutPair>& wanted) {
  std::vector<ShortcutPair> kept;
  for (auto& pair : data.registered) {
    // Only the first entry of a repeated id counts, as in the registering loop, which turns later
    // ones away.
    auto first = std::find_if(wanted.begin(), wanted.end(), with_id(pair.first));
    if (first != wanted.end() && same_shortcut(first->second, pair.second)) {
      kept.push_back(std::move(pair));
    } else {
      shortcut::unregister_global_shortcut(app, pair.second);
    }
  }
  data.registered = std::move(kept);
}

bool taken(const FavoriteShortcutsData& data, const std::optional<std::string>& main_accelerator,
           const std::string& accelerator) {
  if (main_accelerator && same_shortcut(*main_accelerator, accelerator)) return true;
  return std::any_of(data.registered.begin(), data.registered.end(), [&](const ShortcutPair& held) {
    return same_shortcut(held.second, accelerator);
  });
}

}  // namespace

FavoriteShortcuts::Locked lock_favorite_shortcuts(desktop::App& app) {
  return app.state<FavoriteShortcuts>().lock();
}

std::vector<std::string> register_favorite_shortcuts(
    desktop::App& app, const std::vector<persist::Favorite>& favorites) {
  // Taken before the favourites lock, so that the main shortcut's state is not locked inside it.
  auto main_accelerator = shortcut::get_main_accelerator(app);
  auto data = lock_favorite_shortcuts(app);
  std::vector<ShortcutPair> wanted;
  for (const auto& favorite : favorites) {
    // A favourite without a shortcut, or with a blank one, is not in the wanted list: it is not
    // reported as unavailable and uses up none of the limit.
    if (!favorite.shortcut) continue;
    auto text = desktop::trim_accelerator(*favorite.shortcut);
    if (!text.empty()) wanted.emplace_back(favorite.id, std::string(text));
  }
  return sync_favorite_shortcuts(app, *data, main_accelerator, std::move(wanted));
}

std::vector<std::string> sync_favorite_shortcuts(desktop::App& app, FavoriteShortcutsData& data,
                                                 const std::optional<std::string>& main_accelerator,
                                                 std::vector<ShortcutPair> wanted) {
  // Say a holds K1 and b holds K2, and the new list swaps them. Both pairs are released here, so a
  // can then get K2 and b K1; without this step each would find its key taken.
  drop_changed(app, data, wanted);

  std::set<std::string> seen;
  std::vector<std::string> unavailable;
  for (const auto& [id, accelerator] : wanted) {
    // A repeat does not make `seen` larger, so it does not count towards the limit. Its id is
    // reported even if the first entry got its shortcut.
    if (!seen.insert(id).second) {
      unavailable.push_back(id);  // a repeated id
      continue;
    }
    auto held = std::find_if(data.registered.begin(), data.registered.end(), with_id(id));
    // `seen` already includes this id: the 20th distinct id passes, the 21st does not. An id that
    // has moved down the list may still hold its key from an earlier sync, and it is released
    // here.
    if (seen.size() > favorite_shortcut_limit) {
      if (held != data.registered.end()) {
        // Moved out first, because the erase destroys the pair while the text is still needed to
        // unregister.
        auto text = std::move(held->second);
        data.registered.erase(held);
        shortcut::unregister_global_shortcut(app, text);
      }
      unavailable.push_back(id);
      continue;
    }
    if (held != data.registered.end()) continue;  // kept unchanged
    // The program's own keys are compared before the system is asked. A key that an earlier entry
    // got in this same loop is in `registered` already and counts as taken.
    if (taken(data, main_accelerator, accelerator) ||
        !shortcut::validate_accelerator(accelerator).valid()) {
      unavailable.push_back(id);
      continue;
    }
    if (shortcut::register_global_shortcut(app, accelerator, id) ==
        shortcut::RegisterOutcome::registered) {
      data.registered.emplace_back(id, accelerator);
    } else {
      unavailable.push_back(id);
    }
  }
  // Moved only after the loop, whose `id` and `accelerator` refer into this list.
  data.wanted = std::move(wanted);
  data.unavailable = unavailable;
  return unavailable;
}

void emit_favorite_shortcuts_unavailable(desktop::App& app, const std::vector<std::string>& ids) {
  auto payload = nlohmann::json(ids).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  (void)app.emit(popover::popover_label, "favorite-shortcuts-unavailable", std::move(payload));
}

}  // namespace quillmar::shell::favorite_shortcuts
