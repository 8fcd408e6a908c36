// The one way to the secrets kept in the platform's keychain: one text per account name, under
// the service name the store was made with (the application identifier). Shared by whoever needs
// it (the chat commands, the delivery thread); every call goes to the keychain afresh, nothing is
// cached, and calls from several threads at once need no lock of their own.
#pragma once

#include <optional>
#include <string>

#include "base/result.h"
#include "desktop/keychain.h"

namespace quillmar::app {

// A keychain call failed; why is not told, callers put it in their own words.
struct SecretStoreFailed {};

class SecretStore {
 public:
  virtual ~SecretStore() = default;
  // The secret; none when the keychain has no item for the account.
  virtual Result<std::optional<std::string>, SecretStoreFailed> get_secret(
      const std::string& account) = 0;
  // Creates the item or replaces its data. False when it failed.
  [[nodiscard]] virtual bool set_secret(const std::string& account, const std::string& secret) = 0;
  // A missing item is no failure. False when it failed.
  [[nodiscard]] virtual bool delete_secret(const std::string& account) = 0;
};

// Over the seam's keychain, which must outlive the store.
class KeychainSecretStore final : public SecretStore {
 public:
  KeychainSecretStore(desktop::Keychain& keychain, std::string service);

  Result<std::optional<std::string>, SecretStoreFailed> get_secret(
      const std::string& account) override;
  [[nodiscard]] bool set_secret(const std::string& account, const std::string& secret) override;
  [[nodiscard]] bool delete_secret(const std::string& account) override;

 private:
  bool names_entry(const std::string& account) const;

  desktop::Keychain& keychain_;
  const std::string service_;
};

}  // namespace quillmar::app
