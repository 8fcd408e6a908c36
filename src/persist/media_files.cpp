/*
 * Maps sound slots to file names and applies the size and signature rules on top of the general
 * file calls. Nothing here takes the lock. Presence checks use the same limits as full reads but
 * fetch as few bytes as they can.
 */
#include "persist/media_files.h"

#include <array>
#include <utility>

#include "persist/file_io.h"

namespace quillmar::persist {

namespace {

// The views refer to string literals, so a name returned by sound_file_name stays valid for the
// whole run.
constexpr std::array<std::pair<std::string_view, std::string_view>, 2> sound_slots{{
    {"natural-20", "natural-20-sound"},
    {"natural-1", "natural-1-sound"},
}};

constexpr std::string_view jpeg_signature = "\xFF\xD8\xFF";

}  // namespace

std::optional<std::string_view> sound_file_name(std::string_view slot) {
  for (const auto& [name, file] : sound_slots) {
    if (name == slot) return file;
  }
  return std::nullopt;
}

std::string media_error_text(const MediaError& failure) {
  switch (failure.kind) {
    case MediaError::Kind::EmptyFile: return "The file is empty.";
    case MediaError::Kind::FileTooLarge: return "The file is too large.";
    case MediaError::Kind::NotAnImage: return "That file is not an image.";
    // Leaves the switch for the return below, the one message that carries the system's text.
    case MediaError::Kind::SaveFailed: break;
  }
  return "Couldn't save the file: " + failure.io_error;
}

// substr stops at the end of shorter input, so a file of one or two bytes compares unequal instead
// of throwing.
bool has_jpeg_signature(std::string_view bytes) { return bytes.substr(0, 3) == jpeg_signature; }

Status write_media_file(const std::filesystem::path& dir, std::string_view name,
                        std::string_view bytes) {
  return write_file_atomically(dir, name, bytes, LeftoverTemporary::Remove);
}

std::optional<std::string> read_media_file(const std::filesystem::path& dir, std::string_view name,
                                           std::size_t limit) {
  // The limit is passed twice: once as the largest size accepted and once as the number of bytes
  // to read, which gives the whole file.
  return read_regular_file(dir / std::string(name), limit, limit);
}

Status remove_media_file(const std::filesystem::path& dir, std::string_view name) {
  return remove_file(dir / std::string(name));
}

std::optional<std::string> load_tray_image_file(const std::filesystem::path& dir) {
  auto bytes = read_media_file(dir, tray_image_file_name, largest_tray_image);
  // The signature is checked again on loading, because the file on disk may have changed since it
  // was saved.
  if (!bytes || !has_jpeg_signature(*bytes)) return std::nullopt;
  return bytes;
}

bool has_tray_image(const std::filesystem::path& dir) {
  auto head = read_regular_file(dir / std::string(tray_image_file_name), largest_tray_image,
                                jpeg_signature.size());
  return head && has_jpeg_signature(*head);
}

bool has_custom_sound(const std::filesystem::path& dir, std::string_view name) {
  // Asking for 0 bytes runs the checks without reading content. A present file gives an empty
  // string, so has_value decides, not the text.
  return read_regular_file(dir / std::string(name), largest_sound, 0).has_value();
}

}  // namespace quillmar::persist
