// The platform's secret store: one generic password per (service, account). Callable from any
// thread.
#pragma once

#include <optional>
#include <string>

#include "base/result.h"

namespace quillmar::desktop {

class Keychain {
 public:
  virtual ~Keychain() = default;
  // None when there is no item.
  virtual Result<std::optional<std::string>> get(const std::string& service,
                                                 const std::string& account) = 0;
  virtual Status set(const std::string& service, const std::string& account,
                     const std::string& secret) = 0;
  // Deleting a missing item succeeds.
  virtual Status remove(const std::string& service, const std::string& account) = 0;
};

}  // namespace quillmar::desktop
