// One favourite roll, stored exactly as the interface sent it: no field is checked or trimmed.
#pragma once

#include <optional>
#include <string>
#include <type_traits>

#include <nlohmann/json.hpp>

#include "base/result.h"
#include "persist/roll_mode.h"

namespace quillmar::persist {

struct Favorite {
  std::string id;
  std::string name;
  std::string expression;
  RollMode mode = RollMode::Normal;
  std::optional<std::string> damage;
  std::optional<std::string> critical;
  std::optional<std::string> shortcut;  // accelerator text of its global shortcut

  bool operator==(const Favorite&) const = default;
};

// An object by its keys, or an array of the values in declared order whose last three (the
// optional ones) may be left off.
Result<Favorite> read_value(const nlohmann::json& value, std::type_identity<Favorite>);

// id, name, expression, mode, then damage, critical and shortcut only when present.
nlohmann::ordered_json favorite_json(const Favorite& favorite);

}  // namespace quillmar::persist
