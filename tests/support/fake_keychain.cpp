/*
 * Maps each pair of service and account to a secret, and checks `fail` before touching the map, so
 * a failed call changes nothing.
 */
#include "fake_keychain.h"

namespace quillmar::testing {

Result<std::optional<std::string>> FakeKeychain::get(const std::string& service,
                                                     const std::string& account) {
  std::lock_guard lock(keychain_mutex_);
  if (fail) return error("the keychain is locked");
  auto it = items_.find({service, account});
  // An absent item is a success with an empty optional, distinct from the locked error.
  if (it == items_.end()) return std::optional<std::string>();
  return std::optional<std::string>(it->second);
}
Status FakeKeychain::set(const std::string& service, const std::string& account,
                         const std::string& secret) {
  std::lock_guard lock(keychain_mutex_);
  if (fail) return error("the keychain is locked");
  items_[{service, account}] = secret;
  return {};
}
Status FakeKeychain::remove(const std::string& service, const std::string& account) {
  std::lock_guard lock(keychain_mutex_);
  if (fail) return error("the keychain is locked");
  // Removing an absent item also succeeds.
  items_.erase({service, account});
  return {};
}

}  // namespace quillmar::testing
