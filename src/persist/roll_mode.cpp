/*
 * Converts roll modes to and from their JSON names through one table indexed by the enumerator's
 * value, so the table's order must match RollMode: position 1 gives Advantage both ways.
 */
#include "persist/roll_mode.h"

#include <array>
#include <string>

#include "json/strict_json.h"

namespace quillmar::persist {

namespace {

constexpr std::array<std::string_view, 3> mode_names{"normal", "advantage", "disadvantage"};

Result<RollMode> mode_named(std::string_view name) {
  for (std::size_t i = 0; i < mode_names.size(); ++i) {
    if (mode_names[i] == name) return static_cast<RollMode>(i);
  }
  return error("unknown variant `" + std::string(name) +
               "`, expected one of `normal`, `advantage`, `disadvantage`");
}

}  // namespace

std::string_view roll_mode_name(RollMode mode) {
  return mode_names[static_cast<std::size_t>(mode)];
}

Result<RollMode> parse_roll_mode(const nlohmann::json& value) {
  if (value.is_string()) return mode_named(value.get_ref<const std::string&>());
  if (value.is_object() && value.size() == 1) {
    auto only = value.begin();
    const auto& content = only.value();
    // The content is tested before the key, so {"advantage": 5} fails on the number's type, while
    // {"advantage": null} goes on to mode_named and gives Advantage.
    if (!content.is_null()) {
      return error("invalid type: " + json::describe_type(content) + ", expected unit variant");
    }
    return mode_named(only.key());
  }
  return error("invalid type: " + json::describe_type(value) + ", expected enum RollMode");
}

}  // namespace quillmar::persist
