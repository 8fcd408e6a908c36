/*
 * Passes each link operation to the secret store under one fixed account name. An absent link
 * comes back as an empty optional, distinct from LinkStoreFailed.
 */
#include "app/webhook_link_secret.h"

#include <string>

namespace quillmar::app {

namespace {
const std::string account(share::webhook_account);
}  // namespace

Result<std::optional<std::string>, share::LinkStoreFailed> WebhookLinkSecret::read_link() {
  auto read = secrets_->get_secret(account);
  if (!read) return share::LinkStoreFailed{};
  return std::move(*read);
}

bool WebhookLinkSecret::save_link(const std::string& link) {
  return secrets_->set_secret(account, link);
}

bool WebhookLinkSecret::remove_link() { return secrets_->delete_secret(account); }

}  // namespace quillmar::app
