/*
 * Turns the bytes of the settings file into a usable record and writes records back.
 * decode_settings_file does the judging without touching the disk: it finds the declared version,
 * migrates step by step up to the current one, then parses. load_settings acts on that outcome by
 * returning, writing back or setting the file aside, while read_current_settings accepts only a
 * file that needs no migration.
 */
#include "persist/settings_file.h"

#include "persist/file_io.h"
#include "persist/persisted_json.h"
#include "persist/record_readers.h"

namespace quillmar::persist {

namespace {

constexpr std::uint32_t unversioned = 0;

// The version the file declares; none when the declaration is not one we know (a newer schema,
// a negative number, a fraction, a text...). Anything without the key is unversioned.
std::optional<std::uint32_t> declared_version(const nlohmann::json& value) {
  // An array or plain value also counts as unversioned here; decode_settings_file turns it away
  // before migrating.
  if (!value.is_object()) return unversioned;
  auto found = value.find("schemaVersion");
  if (found == value.end()) return unversioned;
  auto version = whole_number(*found);
  // The upper bound is tested before the narrowing cast, so the cast cannot lose bits. A declared
  // 3 gives no version, and the file becomes unusable.
  if (!version || *version > current_settings_version) return std::nullopt;
  return static_cast<std::uint32_t>(*version);
}

// The file's members overwrite the defaults, so {"shortcut": "F1"} keeps F1 and gains seeded as
// false. Without this, the required members an old file lacks would make parse_settings fail.
void migrate_from_0(nlohmann::json& value) {
  auto migrated = default_settings_object();
  for (auto& [key, member] : value.items()) migrated[key] = std::move(member);
  value = std::move(migrated);
}

// Version 1 had no way to leave the preference unchosen; it is asked again.
void migrate_from_1(nlohmann::json& value) { value["threeD"] = nullptr; }

// The rename's result is ignored: even if the file cannot be moved, the caller gets defaults
// marked Recovered.
LoadedSettings recover_settings(const std::filesystem::path& dir) {
  (void)rename_file(dir / settings_file_name, dir / (std::string(settings_file_name) + ".corrupt"));
  return {Settings{}, LoadStatus::Recovered};
}

}  // namespace

DecodedSettings decode_settings_file(std::string_view bytes) {
  using Outcome = DecodedSettings::Outcome;
  auto parsed = parse_persisted_json(bytes);
  if (!parsed) return {};
  auto& value = parsed.value();
  auto version = declared_version(value);
  if (!version) return {};
  if (*version == current_settings_version) {
    auto settings = parse_settings(value);
    if (!settings) return {};
    return {Outcome::Current, std::move(settings.value())};
  }
  // Without this test a file holding just [] would be laid over the defaults and pass as a
  // migrated record instead of being unusable.
  if (!value.is_object()) return {};
  // Steps run in sequence: version 0 takes both, version 1 only the second. A threeD value carried
  // over from version 0 is therefore cleared too.
  if (*version == 0) {
    migrate_from_0(value);
    value["schemaVersion"] = 1;
  }
  migrate_from_1(value);
  value["schemaVersion"] = current_settings_version;
  auto settings = parse_settings(value);
  if (!settings) return {};
  return {Outcome::Migrated, std::move(settings.value())};
}

LoadedSettings load_settings(const std::filesystem::path& dir) {
  auto file = read_whole_file(dir / settings_file_name);
  // A missing file is not a recovery: nothing is renamed and no defaults are written.
  if (file.kind == FileRead::Kind::Missing) return {Settings{}, LoadStatus::Absent};
  if (file.kind == FileRead::Kind::Failed) return recover_settings(dir);
  auto decoded = decode_settings_file(file.bytes);
  switch (decoded.outcome) {
    case DecodedSettings::Outcome::Current:
      return {std::move(decoded.settings), LoadStatus::Loaded};
    case DecodedSettings::Outcome::Migrated:
      (void)write_settings(dir, decoded.settings);  // the migrated record serves this run anyway
      return {std::move(decoded.settings), LoadStatus::Migrated};
    case DecodedSettings::Outcome::Unusable: break;
  }
  return recover_settings(dir);
}

// Serialises only the fields of Settings, so unknown members that parse_settings ignored disappear
// from the file at the first write.
Status write_settings(const std::filesystem::path& dir, const Settings& settings) {
  return write_file_atomically(dir, settings_file_name, persisted_text(settings_json(settings)),
                               LeftoverTemporary::Reuse);
}

std::optional<Settings> read_current_settings(const std::filesystem::path& dir) {
  auto file = read_whole_file(dir / settings_file_name);
  if (file.kind != FileRead::Kind::Read) return std::nullopt;
  auto decoded = decode_settings_file(file.bytes);
  if (decoded.outcome != DecodedSettings::Outcome::Current) return std::nullopt;
  return std::move(decoded.settings);
}

}  // namespace quillmar::persist
