/*
 * Both calls ignore their arguments and return the same error, so a check never reads as "no
 * update".
 */
#include "desktop/qt/unavailable_services.h"

namespace quillmar::desktop::qt {

Result<std::optional<AvailableUpdate>> UnavailableUpdateInstaller::check(
    const UpdateCheckRequest&) {
  return error("updates are not available yet");
}
Status UnavailableUpdateInstaller::install(const AvailableUpdate&) {
  return error("updates are not available yet");
}

}  // namespace quillmar::desktop::qt
