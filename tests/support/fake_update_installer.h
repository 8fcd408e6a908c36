// An updater that never finds an update.
#pragma once

#include <optional>
#include <string>

#include "desktop/update_installer.h"

namespace quillmar::testing {

class FakeUpdateInstaller final : public desktop::UpdateInstaller {
 public:
  Result<std::optional<desktop::AvailableUpdate>> check(
      const desktop::UpdateCheckRequest& request) override;
  Status install(const desktop::AvailableUpdate& update) override;
};

}  // namespace quillmar::testing
