/*
 * Puts, shows and lists files of the data directory and plants obstacles that make writes fail.
 * apply_data_file_control() resolves the directory anew for each control and hands it to one
 * helper, which works on the real file system and returns the line to print, or an empty one. File
 * names come from the input, so each goes through is_plain_name() before it is joined to the
 * directory.
 */
#include "data_file_controls.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <vector>

#include "base64.h"
#include "persist/app_data_dir.h"
#include "text/utf8.h"

namespace quillmar::driver {

namespace {

namespace fs = std::filesystem;

std::string driver_error(const std::string& text) {
  return R"({"driverError":)" + nlohmann::json(text).dump() + "}";
}

// A plain name inside the data directory, never a path out of it.
bool is_plain_name(const std::string& name) {
  return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos;
}

bool is_valid_utf8(const std::string& bytes) { return text::utf8_scalar_count(bytes).has_value(); }

std::string put_file(const fs::path& dir, const nlohmann::json& spec) {
  if (!spec.is_object() || !spec.contains("name") || !spec["name"].is_string() ||
      !is_plain_name(spec["name"].get<std::string>())) {
    return driver_error("putFile needs a plain file name");
  }
  std::error_code failure;
  fs::create_directories(dir, failure);
  auto path = dir / spec["name"].get<std::string>();
  // Whatever held the name goes first: a directory would block the write, and a symbolic link
  // would send it to the link's target.
  fs::remove_all(path, failure);
  if (spec.value("directory", false)) {
    // The child makes the directory non-empty, so it cannot be replaced by a rename or removed as
    // a plain file.
    fs::create_directories(path / "content", failure);
    return failure ? driver_error(failure.message()) : std::string();
  }
  if (spec.contains("link") && spec["link"].is_string()) {
    fs::create_symlink(spec["link"].get<std::string>(), path, failure);
    return failure ? driver_error(failure.message()) : std::string();
  }
  std::optional<std::string> bytes;
  if (spec.contains("text") && spec["text"].is_string()) bytes = spec["text"].get<std::string>();
  // With both keys present, base64 wins; if it does not decode, `bytes` is cleared and the error
  // below is returned.
  if (spec.contains("base64") && spec["base64"].is_string()) {
    bytes = base64_decode(spec["base64"].get<std::string>());
  }
  if (!bytes) return driver_error("putFile needs text, base64, directory or link");
  std::ofstream out(path, std::ios::binary);
  out << *bytes;
  return out ? std::string() : driver_error("cannot write " + path.string());
}

std::string read_file(const fs::path& dir, const nlohmann::json& name) {
  if (!name.is_string() || !is_plain_name(name.get<std::string>())) {
    return driver_error("readFile needs a plain file name");
  }
  nlohmann::ordered_json line;
  line["file"] = name;
  auto path = dir / name.get<std::string>();
  std::error_code failure;
  // Asked before opening, since on some platforms a directory opens as a stream without being
  // readable.
  if (fs::is_directory(path, failure)) {
    line["directory"] = true;
  } else if (std::ifstream in(path, std::ios::binary); !in) {
    line["absent"] = true;
  } else {
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // dump() throws on a string that is not UTF-8, so other bytes travel as base64.
    if (is_valid_utf8(bytes)) {
      line["text"] = bytes;
    } else {
      line["base64"] = base64_encode(bytes);
    }
  }
  return line.dump();
}

std::string list_files(const fs::path& dir) {
  std::vector<std::string> names;
  std::error_code failure;
  // A missing directory sets `failure` and ends the loop at once, giving an empty list.
  for (fs::directory_iterator it(dir, failure), end; !failure && it != end; it.increment(failure)) {
    names.push_back(it->path().filename().string());
  }
  // Iteration order is unspecified; sorting keeps the output repeatable.
  std::sort(names.begin(), names.end());
  return nlohmann::json{{"files", names}}.dump();
}

std::string fail_writes(const fs::path& dir, const nlohmann::json& name) {
  std::error_code failure;
  if (name.is_null()) {
    // A regular file in the directory's place is the obstacle planted for "."; a real directory is
    // left standing.
    if (fs::is_regular_file(dir, failure)) fs::remove(dir, failure);
    for (fs::directory_iterator it(dir, failure), end; !failure && it != end;
         it.increment(failure)) {
      // Only directories ending in .tmp go; a regular file with that ending stays.
      if (it->path().extension() == ".tmp" && it->is_directory())
        fs::remove_all(it->path(), failure);
    }
    return {};
  }
  if (!name.is_string()) return driver_error("failWrites needs a file name, \".\" or null");
  if (name == ".") {
    if (fs::exists(dir, failure)) return driver_error("the data directory exists already");
    fs::create_directories(dir.parent_path(), failure);
    std::ofstream(dir) << "obstacle";
    return {};
  }
  // The suffix is added below, so "notes.json" is blocked by the directory notes.json.tmp with a
  // child named obstacle.
  if (!is_plain_name(name.get<std::string>())) return driver_error("failWrites needs a plain name");
  // A directory that is not empty: neither truncated, nor replaced, nor removed as a file.
  fs::create_directories(dir / (name.get<std::string>() + ".tmp") / "obstacle", failure);
  return failure ? driver_error(failure.message()) : std::string();
}

}  // namespace

std::optional<std::string> apply_data_file_control(const std::string& key,
                                                   const nlohmann::json& value) {
  // The key is tested before the directory is resolved, so a foreign key yields no value even when
  // there is no data directory.
  if (key != "putFile" && key != "readFile" && key != "listFiles" && key != "failWrites") {
    return std::nullopt;
  }
  auto dir = persist::app_data_dir();
  if (!dir) return driver_error(dir.error());
  if (key == "putFile") return put_file(*dir, value);
  if (key == "readFile") return read_file(*dir, value);
  if (key == "listFiles") return list_files(*dir);
  return fail_writes(*dir, value);
}

}  // namespace quillmar::driver
