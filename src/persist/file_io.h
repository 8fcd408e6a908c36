// The system calls under the persisted files: whole-file reads, durable writes, removal.
// Interrupted calls are retried; errors carry the operating system's description.
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "base/result.h"

namespace quillmar::persist {

struct FileRead {
  enum class Kind {
    Missing,  // nothing by that name (a dangling link included)
    Failed,   // there, but not a readable regular file
    Read,
  };
  Kind kind = Kind::Missing;
  std::string bytes;
};

// Reads the whole file, following symbolic links.
FileRead read_whole_file(const std::filesystem::path& path);

// The first `max_bytes` of a regular file (links followed) whose size is 1 to `limit` bytes;
// none when it is missing, of another kind, outside the size range, or unreadable. Asking for at
// least `limit` bytes reads the whole file.
std::optional<std::string> read_regular_file(const std::filesystem::path& path, std::size_t limit,
                                             std::size_t max_bytes);

// What the temporary companion of an atomic write does when one is left over.
enum class LeftoverTemporary {
  Reuse,   // opened and truncated (the JSON files)
  Remove,  // removed first, then created exclusively (the media files)
};

// Writes `bytes` as dir/name through dir/name.tmp: the directory is created if missing, the
// temporary file written fully and flushed to the storage medium, then renamed over the target
// and the directory flushed. On failure the target is unchanged and the temporary file removed.
// A failure of the directory flush alone is not one: the new file is already in place. Each step
// consults the installed write fault plan, if any (write_faults.h).
Status write_file_atomically(const std::filesystem::path& dir, std::string_view name,
                             std::string_view bytes, LeftoverTemporary leftover);

// Removes one file; one that does not exist counts as removed.
Status remove_file(const std::filesystem::path& path);

// Renames, replacing what the target held; the failure is the caller's to ignore or not.
Status rename_file(const std::filesystem::path& from, const std::filesystem::path& to);

// The operating system's description of an error number.
std::string io_error_text(int error_number);

}  // namespace quillmar::persist
