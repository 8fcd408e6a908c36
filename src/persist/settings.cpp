/*
 * Reads a settings record from parsed JSON, writes it back, and supplies the defaults as a JSON
 * object. Reading is all or nothing: a default Settings is filled field by field and returned only
 * if every read succeeded. Writing relies on ordered_json keeping insertion order, so the sequence
 * of assignments fixes the file's layout.
 */
#include "persist/settings.h"

#include <array>

#include "persist/record_readers.h"

namespace quillmar::persist {

namespace {

// A key's position here is the index given to read_field below, so moving or inserting one means
// renumbering those calls.
constexpr std::array<std::string_view, 13> settings_keys{
    "schemaVersion",      "shortcut",        "seeded",     "threeD",
    "lastUpdateCheck",    "diceColor",       "trayColor",  "diceSounds",
    "naturalTwentySound", "naturalOneSound", "allowLinks", "discordName",
    "lastCustom"};

}  // namespace

Result<Settings> parse_settings(const nlohmann::json& value) {
  if (!value.is_object()) {
    return error("invalid type: " + json::describe_type(value) + ", expected struct Settings");
  }
  auto fields = RecordFields::of(value, "struct Settings", settings_keys, 3);
  if (!fields) return error(fields.error());
  Settings s;
  // The braced list runs every read before the loop tests the first Status; with several bad
  // members, the error of the lowest index is returned.
  for (Status read :
       {read_field(*fields, 0, s.schema_version), read_field(*fields, 1, s.shortcut),
        read_field(*fields, 2, s.seeded), read_field(*fields, 3, s.three_d),
        read_field(*fields, 4, s.last_update_check), read_field(*fields, 5, s.dice_color),
        read_field(*fields, 6, s.tray_color), read_field(*fields, 7, s.dice_sounds),
        read_field(*fields, 8, s.natural_twenty_sound), read_field(*fields, 9, s.natural_one_sound),
        read_field(*fields, 10, s.allow_links), read_field(*fields, 11, s.discord_name),
        read_field(*fields, 12, s.last_custom)}) {
    if (!read) return error(read.error());
  }
  return s;
}

nlohmann::ordered_json settings_json(const Settings& s) {
  nlohmann::ordered_json object;
  object["schemaVersion"] = s.schema_version;
  object["shortcut"] = s.shortcut;
  object["seeded"] = s.seeded;
  // A default-constructed ordered_json is null, which keeps the key in the file when no choice was
  // made.
  object["threeD"] = s.three_d ? nlohmann::ordered_json(*s.three_d) : nlohmann::ordered_json();
  // Tests whether the optional holds a value, not the value itself: diceSounds set to false is
  // still written, since leaving it out would count as on.
  auto put = [&](const char* key, const auto& field) {
    if (field) object[key] = *field;
  };
  put("lastUpdateCheck", s.last_update_check);
  put("diceColor", s.dice_color);
  put("trayColor", s.tray_color);
  put("diceSounds", s.dice_sounds);
  put("naturalTwentySound", s.natural_twenty_sound);
  put("naturalOneSound", s.natural_one_sound);
  put("allowLinks", s.allow_links);
  put("discordName", s.discord_name);
  if (s.last_custom) object["lastCustom"] = last_custom_json(*s.last_custom);
  return object;
}

nlohmann::json default_settings_object() {
  return nlohmann::json{{"schemaVersion", current_settings_version},
                        {"shortcut", default_main_shortcut},
                        {"seeded", false},
                        {"threeD", nullptr}};
}

}  // namespace quillmar::persist
