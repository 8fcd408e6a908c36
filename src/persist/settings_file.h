// settings.json: loading with migration and recovery, the atomic write, the read for one value.
// Every caller holds PersistLock; nothing is kept in memory between operations.
#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

#include "base/result.h"
#include "persist/load_status.h"
#include "persist/settings.h"

namespace quillmar::persist {

inline constexpr std::string_view settings_file_name = "settings.json";

// What the file's bytes amount to, before anything is renamed or written.
struct DecodedSettings {
  enum class Outcome { Current, Migrated, Unusable };
  Outcome outcome = Outcome::Unusable;
  Settings settings;  // the defaults when unusable
};
DecodedSettings decode_settings_file(std::string_view bytes);

struct LoadedSettings {
  Settings settings;
  LoadStatus status = LoadStatus::Absent;
};

// Never fails: a missing file gives the defaults; an unusable one (newer schema included) is
// renamed to "settings.json.corrupt" and gives the defaults; an older one is written back.
LoadedSettings load_settings(const std::filesystem::path& dir);

Status write_settings(const std::filesystem::path& dir, const Settings& settings);

// The settings only when the file is current; never migrates, recovers or writes.
std::optional<Settings> read_current_settings(const std::filesystem::path& dir);

}  // namespace quillmar::persist
