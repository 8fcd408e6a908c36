// The six commands of the custom media files: save, load and remove the tray picture and the
// two special sounds.
#pragma once

#include "desktop/command.h"

namespace quillmar::persist {

inline constexpr std::string_view no_such_sound_text = "No such sound.";
inline constexpr std::string_view expected_bytes_text = "Expected the file's bytes.";

desktop::Reply save_tray_image(const desktop::CommandRequest& request);
desktop::Reply load_tray_image(const desktop::CommandRequest& request);
desktop::Reply remove_tray_image(const desktop::CommandRequest& request);
// The slot comes from the request header "slot".
desktop::Reply save_sound(const desktop::CommandRequest& request);
desktop::Reply load_sound(const desktop::CommandRequest& request, const std::string& slot);
desktop::Reply remove_sound(const desktop::CommandRequest& request, const std::string& slot);

}  // namespace quillmar::persist
