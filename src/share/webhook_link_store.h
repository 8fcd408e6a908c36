// Where the saved webhook link is kept: the keychain item of account "discord-webhook", through
// the program's secret store (the application core wires it in). The link is the user's secret:
// it goes nowhere but to the link check and the post.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "base/result.h"

namespace quillmar::share {

inline constexpr std::string_view webhook_account = "discord-webhook";

// A keychain call failed; why is not told.
struct LinkStoreFailed {};

// Every call goes to the keychain afresh; callable from several threads at once.
class WebhookLinkStore {
 public:
  virtual ~WebhookLinkStore() = default;
  // None when nothing is saved.
  virtual Result<std::optional<std::string>, LinkStoreFailed> read_link() = 0;
  [[nodiscard]] virtual bool save_link(const std::string& link) = 0;
  // Removing a missing link is no failure.
  [[nodiscard]] virtual bool remove_link() = 0;
};

}  // namespace quillmar::share
