// A scratch data directory for the persistence tests, and small file helpers around it.
#pragma once

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include "build_settings.h"
#include "temp_home.h"

namespace quillmar::testing {

namespace fs = std::filesystem;

inline void put_file(const fs::path& path, const std::string& bytes) {
  fs::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}

// The bytes of a regular file; none for anything else.
inline std::optional<std::string> file_bytes(const fs::path& path) {
  if (!fs::is_regular_file(path)) return std::nullopt;
  std::ifstream in(path, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// A non-empty directory: an obstacle that no write can replace, truncate or unlink.
inline void put_obstacle(const fs::path& path) { fs::create_directories(path / "obstacle"); }

// HOME is a fresh directory; the data directory beneath it does not exist yet.
class DataDir {
 public:
  DataDir() : dir_(home_.path() / ".local" / "share" / std::string(build::identifier)) {}
  const fs::path& path() const { return dir_; }
  fs::path operator/(const std::string& name) const { return dir_ / name; }
  void put(const std::string& name, const std::string& bytes) const {
    put_file(dir_ / name, bytes);
  }
  std::optional<std::string> read(const std::string& name) const { return file_bytes(dir_ / name); }
  bool has(const std::string& name) const {
    std::error_code ignored;
    return fs::symlink_status(dir_ / name, ignored).type() != fs::file_type::not_found;
  }

 private:
  TempHome home_;
  fs::path dir_;
};

}  // namespace quillmar::testing
