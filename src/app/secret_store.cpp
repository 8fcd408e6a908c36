#include "app/secret_store.h"

#include <utility>

#include "text/utf8.h"

namespace quillmar::app {
namespace {

bool is_utf8(const std::string& text) { return text::utf8_scalar_count(text).has_value(); }

}  // namespace

KeychainSecretStore::KeychainSecretStore(desktop::Keychain& keychain, std::string service)
    : keychain_(keychain), service_(std::move(service)) {}

// An entry needs both names; without one the keychain is not asked at all.
bool KeychainSecretStore::names_entry(const std::string& account) const {
  return !service_.empty() && !account.empty();
}

Result<std::optional<std::string>, SecretStoreFailed> KeychainSecretStore::get_secret(
    const std::string& account) {
  if (!names_entry(account)) return SecretStoreFailed{};
  auto read = keychain_.get(service_, account);
  if (!read) return SecretStoreFailed{};
  // Secrets are text: bytes that are not are damage, not a missing item.
  if (read->has_value() && !is_utf8(**read)) return SecretStoreFailed{};
  return std::move(*read);
}

bool KeychainSecretStore::set_secret(const std::string& account, const std::string& secret) {
  if (!names_entry(account)) return false;
  // What could not be read back as text is not written.
  if (!is_utf8(secret)) return false;
  return keychain_.set(service_, account, secret).ok();
}

bool KeychainSecretStore::delete_secret(const std::string& account) {
  if (!names_entry(account)) return false;
  return keychain_.remove(service_, account).ok();
}

}  // namespace quillmar::app
