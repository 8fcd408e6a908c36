/*
 * Recognises an installed copy from the shape of its path and the `current` link; a restart keeps
 * the running path when that fails.
 */
#include "update/installed_layout.h"

#include <system_error>

namespace quillmar::update {

std::optional<InstalledLayout> installed_layout_of(const std::filesystem::path& executable) {
  if (!executable.is_absolute() || executable.filename() != installed_program_name) {
    return std::nullopt;
  }
  std::filesystem::path version_dir = executable.parent_path();
  std::filesystem::path versions = version_dir.parent_path();
  // For `/a/versions/1.0.2/quillmar` the root becomes `/a`. The two paths are equal only where
  // parent_path() can climb no further, as at `/`.
  if (version_dir == versions || versions.filename() != "versions") return std::nullopt;
  InstalledLayout layout{versions.parent_path()};
  std::error_code ec;
  if (!std::filesystem::is_symlink(std::filesystem::symlink_status(layout.current(), ec))) {
    return std::nullopt;
  }
  return layout;
}

std::filesystem::path program_to_relaunch(const std::filesystem::path& running_executable) {
  if (auto layout = installed_layout_of(running_executable)) {
    return layout->program_through_current();
  }
  return running_executable;
}

}  // namespace quillmar::update
