/*
 * Builds the data directory's path from the environment, trying XDG_DATA_HOME before HOME and
 * touching no file.
 */
#include "persist/app_data_dir.h"

#include <cstdlib>
#include <optional>
#include <string>

#include "build_settings.h"

namespace quillmar::persist {

namespace {

// An environment value that names an absolute path, else none.
std::optional<std::filesystem::path> absolute_from_env(const char* name) {
  const char* value = std::getenv(name);
  if (value == nullptr || *value == '\0') return std::nullopt;
  std::filesystem::path path(value);
  // A relative value would make the location depend on the working directory, so it counts as
  // unset and app_data_dir moves on to its next choice.
  if (!path.is_absolute()) return std::nullopt;
  return path;
}

}  // namespace

Result<std::filesystem::path> app_data_dir() {
  const std::filesystem::path identifier{std::string(build::identifier)};
  if (auto data_home = absolute_from_env("XDG_DATA_HOME")) return *data_home / identifier;
  if (auto home = absolute_from_env("HOME")) return *home / ".local" / "share" / identifier;
  return error(std::string(unknown_path_text));
}

}  // namespace quillmar::persist
