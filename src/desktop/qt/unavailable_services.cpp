#include "desktop/qt/unavailable_services.h"

namespace quillmar::desktop::qt {

Result<std::optional<std::string>> UnavailableKeychain::get(const std::string&, const std::string&) {
  return error("the keychain is not available yet");
}
Status UnavailableKeychain::set(const std::string&, const std::string&, const std::string&) {
  return error("the keychain is not available yet");
}
Status UnavailableKeychain::remove(const std::string&, const std::string&) {
  return error("the keychain is not available yet");
}

Result<std::optional<AvailableUpdate>> UnavailableUpdateInstaller::check(const std::string&) {
  return error("updates are not available yet");
}
Status UnavailableUpdateInstaller::install(const AvailableUpdate&) {
  return error("updates are not available yet");
}

}  // namespace quillmar::desktop::qt
