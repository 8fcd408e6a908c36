// What the global-shortcut suites compare with and hand in: a status as the page reads it, and
// a favourite rolling 1d20 that may hold a key.
#pragma once

#include <optional>
#include <string>
#include <utility>

#include <nlohmann/json.hpp>

#include "persist/favorite.h"

namespace quillmar::testing {

inline std::string status_json(const std::string& kind, const std::string& accelerator) {
  return nlohmann::ordered_json{{"kind", kind}, {"accelerator", accelerator}}.dump();
}

inline persist::Favorite favorite(std::string id, std::optional<std::string> shortcut) {
  persist::Favorite made;
  made.id = std::move(id);
  made.name = made.id;
  made.expression = "1d20";
  made.shortcut = std::move(shortcut);
  return made;
}

}  // namespace quillmar::testing
