/*
 * Answers the commands for the tray picture and the sounds. Each one first settles which file is
 * meant, then goes through a shared save, load or remove helper that resolves the data directory,
 * does the file work under the lock and builds the reply after releasing it. Sound slots are
 * turned into file names before a helper runs, so an unknown slot touches neither the lock nor the
 * disk.
 */
#include "persist/media_commands.h"

#include <functional>
#include <optional>
#include <string>

#include "persist/app_data_dir.h"
#include "persist/media_files.h"
#include "persist/persist_lock.h"

namespace quillmar::persist {

namespace {

using desktop::CommandRequest;
using desktop::Reply;

Reply answer(const std::optional<MediaError>& failure) {
  if (failure) return Reply::error(media_error_text(*failure));
  return Reply::null();
}

// The checks in their order, then the write.
std::optional<MediaError> store(const std::filesystem::path& dir, std::string_view name,
                                std::string_view bytes, std::size_t limit, bool must_be_jpeg) {
  // The first failing check decides the message, and nothing is written until all have passed. The
  // limit itself is allowed: with a limit of 4194304 bytes, 4194304 pass and 4194305 are too
  // large.
  if (bytes.empty()) return MediaError{MediaError::Kind::EmptyFile, {}};
  if (bytes.size() > limit) return MediaError{MediaError::Kind::FileTooLarge, {}};
  if (must_be_jpeg && !has_jpeg_signature(bytes))
    return MediaError{MediaError::Kind::NotAnImage, {}};
  if (auto written = write_media_file(dir, name, bytes); !written) {
    return MediaError{MediaError::Kind::SaveFailed, written.error()};
  }
  return std::nullopt;
}

// Callers must have checked has_raw_body first, as the body is taken here without asking again.
Reply save(const CommandRequest& request, std::string_view name, std::size_t limit,
           bool must_be_jpeg) {
  auto dir = app_data_dir();
  if (!dir) return Reply::error(dir.error());
  std::optional<MediaError> failure;
  {
    // The inner block ends the hold before the reply is made; failure is declared outside it so
    // that the result outlives the guard.
    auto held = hold_persist_lock(request.app());
    failure = store(*dir, name, request.raw_body(), limit, must_be_jpeg);
  }
  return answer(failure);
}

// The reader is passed in because the tray picture needs a signature check that sounds do not; it
// is called with the lock held and so must not take it.
Reply load(const CommandRequest& request,
           const std::function<std::optional<std::string>(const std::filesystem::path&)>& read) {
  auto dir = app_data_dir();
  if (!dir) return Reply::error(dir.error());
  std::optional<std::string> bytes;
  {
    auto held = hold_persist_lock(request.app());
    bytes = read(*dir);
  }
  // Absent or unusable files answer with zero bytes, not an error. This is unambiguous, since a
  // stored file of zero bytes also counts as absent.
  return Reply::bytes(bytes ? std::move(*bytes) : std::string());
}

Reply remove(const CommandRequest& request, std::string_view name) {
  auto dir = app_data_dir();
  if (!dir) return Reply::error(dir.error());
  Status removed;
  {
    auto held = hold_persist_lock(request.app());
    removed = remove_media_file(*dir, name);
  }
  if (!removed) return Reply::error(removed.error());
  return Reply::null();
}

}  // namespace

Reply save_tray_image(const CommandRequest& request) {
  if (!request.has_raw_body()) return Reply::error(std::string(expected_bytes_text));
  return save(request, tray_image_file_name, largest_tray_image, /*must_be_jpeg=*/true);
}

Reply load_tray_image(const CommandRequest& request) {
  return load(request, [](const std::filesystem::path& dir) { return load_tray_image_file(dir); });
}

Reply remove_tray_image(const CommandRequest& request) {
  return remove(request, tray_image_file_name);
}

Reply save_sound(const CommandRequest& request) {
  auto slot = request.header("slot");
  // A missing header and an unknown slot get the same answer. The slot is checked before the body,
  // so a request wrong in both respects is told about the slot.
  auto file = slot ? sound_file_name(*slot) : std::nullopt;
  if (!file) return Reply::error(std::string(no_such_sound_text));
  if (!request.has_raw_body()) return Reply::error(std::string(expected_bytes_text));
  return save(request, *file, largest_sound, /*must_be_jpeg=*/false);
}

Reply load_sound(const CommandRequest& request, const std::string& slot) {
  auto file = sound_file_name(slot);
  if (!file) return Reply::error(std::string(no_such_sound_text));
  // Capturing by reference works because load calls the reader before it returns, while file is
  // still alive.
  return load(request, [&](const std::filesystem::path& dir) {
    return read_media_file(dir, *file, largest_sound);
  });
}

Reply remove_sound(const CommandRequest& request, const std::string& slot) {
  auto file = sound_file_name(slot);
  if (!file) return Reply::error(std::string(no_such_sound_text));
  return remove(request, *file);
}

}  // namespace quillmar::persist
