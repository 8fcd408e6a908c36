// The chat webhook link kept as the secret store's account "discord-webhook".
#pragma once

#include <memory>

#include "app/secret_store.h"
#include "share/webhook_link_store.h"

namespace quillmar::app {

class WebhookLinkSecret final : public share::WebhookLinkStore {
 public:
  explicit WebhookLinkSecret(std::shared_ptr<SecretStore> secrets) : secrets_(std::move(secrets)) {}

  Result<std::optional<std::string>, share::LinkStoreFailed> read_link() override;
  [[nodiscard]] bool save_link(const std::string& link) override;
  [[nodiscard]] bool remove_link() override;

 private:
  std::shared_ptr<SecretStore> secrets_;
};

}  // namespace quillmar::app
