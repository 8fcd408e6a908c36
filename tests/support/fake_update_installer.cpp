#include "fake_update_installer.h"

namespace quillmar::testing {

Result<std::optional<desktop::AvailableUpdate>> FakeUpdateInstaller::check(
    const desktop::UpdateCheckRequest&) {
  return std::optional<desktop::AvailableUpdate>();
}
Status FakeUpdateInstaller::install(const desktop::AvailableUpdate&) {
  return error("no update to install");
}

}  // namespace quillmar::testing
