// The keychain on Linux: the Secret Service (GNOME Keyring, KWallet's bridge, KeePassXC) through
// libsecret's blocking calls. They run a main context of their own, so any thread may call them,
// one with no event loop too. Items go to the default collection, found by the attributes
// "service" and "account" under this program's schema; secrets are never logged.
#pragma once

#include "desktop/keychain.h"

namespace quillmar::desktop::qt {

class SecretServiceKeychain final : public Keychain {
 public:
  // A locked item (an unlock prompt dismissed, or none could be shown) is an error, not none.
  Result<std::optional<std::string>> get(const std::string& service,
                                         const std::string& account) override;
  Status set(const std::string& service, const std::string& account,
             const std::string& secret) override;
  Status remove(const std::string& service, const std::string& account) override;
};

}  // namespace quillmar::desktop::qt
