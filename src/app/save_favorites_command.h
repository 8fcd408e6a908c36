// save_favorites: replaces favorites.json with the interface's list, then brings the favourite
// names of links and the favourite shortcuts up to date with it.
#pragma once

#include <vector>

#include "desktop/app.h"
#include "desktop/command.h"
#include "persist/favorite.h"

namespace quillmar::app {

// The list is written as given, in order and unchecked (repeated ids and shortcuts included).
// Only after a successful write, and still under PersistLock, do links and shortcuts follow it;
// the reply is the ids whose shortcut is unavailable, in the synchronisation's order. A failed
// write answers its error and leaves links and shortcuts on the previous list.
desktop::Reply save_favorites(desktop::App& app, std::vector<persist::Favorite> favorites);

}  // namespace quillmar::app
