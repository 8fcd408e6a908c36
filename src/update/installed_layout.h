// The installed layout: versions side by side, and a `current` link naming the one that starts.
//
//   <root>/versions/1.0.1/quillmar
//   <root>/versions/1.0.2/quillmar
//   <root>/current -> versions/1.0.2
//
// <root> is $XDG_DATA_HOME/quillmar (or ~/.local/share/quillmar), beside the application data
// directory and never inside it. The desktop entry starts <root>/current/quillmar.
#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

namespace quillmar::update {

inline constexpr std::string_view installed_program_name = "quillmar";

struct InstalledLayout {
  std::filesystem::path root;

  std::filesystem::path versions() const { return root / "versions"; }
  std::filesystem::path current() const { return root / "current"; }
  std::filesystem::path version(std::string_view name) const { return versions() / name; }
  // Beside the versions, so renaming it into place never crosses file systems.
  std::filesystem::path staging() const { return versions() / ".staging"; }
  std::filesystem::path program_through_current() const {
    return current() / installed_program_name;
  }
};

// The layout `executable` (a resolved path, as /proc/self/exe gives it) runs from: it is
// <root>/versions/<version>/quillmar and <root>/current is a symbolic link. None otherwise.
std::optional<InstalledLayout> installed_layout_of(const std::filesystem::path& executable);

// What a restart launches: the program through `current` when running from the installed
// layout (so a restart after an update starts the new version), else the running executable.
std::filesystem::path program_to_relaunch(const std::filesystem::path& running_executable);

}  // namespace quillmar::update
