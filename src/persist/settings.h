// The settings record (schema version 2): its fields, its reader and its exact file form.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "base/result.h"
#include "persist/last_custom.h"

namespace quillmar::persist {

inline constexpr std::uint32_t current_settings_version = 2;
inline constexpr std::string_view default_main_shortcut = "Alt+Shift+D";

// Fields in declared order, which is also the order of the keys in the file.
struct Settings {
  std::uint32_t schema_version = current_settings_version;
  std::string shortcut{default_main_shortcut};
  bool seeded = false;
  std::optional<bool> three_d;
  std::optional<std::uint64_t> last_update_check;  // Unix seconds
  std::optional<std::string> dice_color;
  std::optional<std::string> tray_color;
  std::optional<bool> dice_sounds;           // absent counts as on
  std::optional<bool> natural_twenty_sound;  // absent counts as on
  std::optional<bool> natural_one_sound;     // absent counts as on
  std::optional<bool> allow_links;           // absent counts as on
  std::optional<std::string> discord_name;
  std::optional<LastCustom> last_custom;

  bool operator==(const Settings&) const = default;
};

// A current settings object: schemaVersion, shortcut and seeded required, every other member of
// its type or null/missing for absent, unknown members ignored. No partial use.
Result<Settings> parse_settings(const nlohmann::json& value);

// The file's object: the four first members always (threeD as null when absent), the others
// only when present.
nlohmann::ordered_json settings_json(const Settings& settings);

// The fresh record as a JSON object, which an unversioned file is laid over when it migrates.
nlohmann::json default_settings_object();

}  // namespace quillmar::persist
