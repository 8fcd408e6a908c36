// Services this build does not offer: each fails with a plain text, and none pretends to have
// worked.
#pragma once

#include "desktop/update_installer.h"

namespace quillmar::desktop::qt {

class UnavailableUpdateInstaller final : public UpdateInstaller {
 public:
  Result<std::optional<AvailableUpdate>> check(const UpdateCheckRequest& request) override;
  Status install(const AvailableUpdate& update) override;
};

}  // namespace quillmar::desktop::qt
