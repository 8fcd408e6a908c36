// An in-memory keychain by service and account, empty at first; while `fail` is set (a locked
// keychain) every call fails.
#pragma once

#include <atomic>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <utility>

#include "desktop/keychain.h"

namespace quillmar::testing {

class FakeKeychain final : public desktop::Keychain {
 public:
  Result<std::optional<std::string>> get(const std::string& service,
                                         const std::string& account) override;
  Status set(const std::string& service, const std::string& account,
             const std::string& secret) override;
  Status remove(const std::string& service, const std::string& account) override;
  std::atomic<bool> fail = false;

 private:
  std::mutex keychain_mutex_;  // guards items_
  std::map<std::pair<std::string, std::string>, std::string> items_;
};

}  // namespace quillmar::testing
