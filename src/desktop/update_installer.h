// Fetches the update manifest, downloads and verifies the signed archive, replaces the program.
#pragma once

#include <optional>
#include <string>

#include "base/result.h"

namespace quillmar::desktop {

struct AvailableUpdate {
  std::string version;
};

class UpdateInstaller {
 public:
  virtual ~UpdateInstaller() = default;
  // None when the manifest offers nothing newer than the running version.
  virtual Result<std::optional<AvailableUpdate>> check(const std::string& endpoint) = 0;
  virtual Status install(const AvailableUpdate& update) = 0;
};

}  // namespace quillmar::desktop
