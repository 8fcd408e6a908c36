// Services this build does not offer: each fails with a plain text, and none pretends to have
// worked.
#pragma once

#include "desktop/keychain.h"
#include "desktop/update_installer.h"

namespace quillmar::desktop::qt {

class UnavailableKeychain final : public Keychain {
 public:
  Result<std::optional<std::string>> get(const std::string& service,
                                         const std::string& account) override;
  Status set(const std::string& service, const std::string& account,
             const std::string& secret) override;
  Status remove(const std::string& service, const std::string& account) override;
};

class UnavailableUpdateInstaller final : public UpdateInstaller {
 public:
  Result<std::optional<AvailableUpdate>> check(const std::string& endpoint) override;
  Status install(const AvailableUpdate& update) override;
};

}  // namespace quillmar::desktop::qt
