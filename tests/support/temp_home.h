// A fresh home directory for one test: HOME points at it and XDG_DATA_HOME is unset.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

namespace quillmar::testing {

// The environment belongs to the whole process, so instances alive together must nest.
class TempHome {
 public:
  TempHome() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "quillmar-test-XXXXXX").string();
    // mkdtemp replaces the X's in place, so it needs a writable buffer.
    path_ = mkdtemp(pattern.data());
    // Copied into a string, since the setenv below may invalidate the pointer.
    if (const char* home = std::getenv("HOME")) saved_home_ = home;
    if (const char* data = std::getenv("XDG_DATA_HOME")) saved_data_ = data;
    setenv("HOME", path_.c_str(), 1);
    unsetenv("XDG_DATA_HOME");
  }
  ~TempHome() {
    // With an error code, remove_all reports a failed removal without throwing from the
    // destructor.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
    if (saved_home_) setenv("HOME", saved_home_->c_str(), 1);
    if (saved_data_) setenv("XDG_DATA_HOME", saved_data_->c_str(), 1);
  }
  // A copy would delete the same directory twice.
  TempHome(const TempHome&) = delete;
  TempHome& operator=(const TempHome&) = delete;

  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
  std::optional<std::string> saved_home_;
  std::optional<std::string> saved_data_;
};

}  // namespace quillmar::testing
