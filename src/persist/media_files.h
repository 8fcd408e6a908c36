// The custom media files: the dice-tray picture and the two special sounds. Each holds exactly
// the bytes the interface sent; one that fails its checks counts as absent and is never renamed.
// The callers hold PersistLock.
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "base/result.h"

namespace quillmar::persist {

inline constexpr std::string_view tray_image_file_name = "tray-image.jpg";
inline constexpr std::size_t largest_tray_image = 4 * 1024 * 1024;
inline constexpr std::size_t largest_sound = 2 * 1024 * 1024;

// A sound slot's file, from a fixed table: the slot's text never becomes part of a path.
std::optional<std::string_view> sound_file_name(std::string_view slot);

// Why a save failed.
struct MediaError {
  enum class Kind { EmptyFile, FileTooLarge, NotAnImage, SaveFailed };
  Kind kind;
  std::string io_error;  // SaveFailed only
};
std::string media_error_text(const MediaError& failure);

// The JPEG start marker FF D8 FF.
bool has_jpeg_signature(std::string_view bytes);

// Atomic write through name + ".tmp"; a leftover temporary file is removed first.
Status write_media_file(const std::filesystem::path& dir, std::string_view name,
                        std::string_view bytes);
// The bytes of a regular file (links followed) of 1 to `limit` bytes; none otherwise.
std::optional<std::string> read_media_file(const std::filesystem::path& dir, std::string_view name,
                                           std::size_t limit = largest_sound);
// A file that does not exist counts as removed.
Status remove_media_file(const std::filesystem::path& dir, std::string_view name);

// The stored tray picture when it is usable: within its size limit and with the JPEG marker.
std::optional<std::string> load_tray_image_file(const std::filesystem::path& dir);
// Whether a usable tray picture is stored (reads only its first bytes).
bool has_tray_image(const std::filesystem::path& dir);
// Whether a sound file counts as present: a regular file of 1 to 2 MiB that opens for reading.
bool has_custom_sound(const std::filesystem::path& dir, std::string_view name);

}  // namespace quillmar::persist
