/*
 * Sets up the shared chat state, reads the saved link and switches sharing off.
 */
#include "share/share_state.h"

#include <utility>

namespace quillmar::share {

ShareState::ShareState(std::shared_ptr<WebhookLinkStore> secrets,
                       std::shared_ptr<ChatTransport> transport, desktop::Clock& clock,
                       WebhookHosts hosts, std::string display_name)
    : secrets(std::move(secrets)), transport(std::move(transport)), hosts(hosts), clock_(clock) {
  data.display_name = std::move(display_name);
}

std::optional<std::string> read_saved_webhook(ShareState& state) {
  auto read = state.secrets->read_link();
  if (!read || !read->has_value()) return std::nullopt;
  return validate_webhook_url(**read, state.hosts);
}

void disable_sharing_and_flush(ShareData& data) {
  data.sharing_enabled = false;
  // A job already off the queue is missed by the flush below; the worker compares generations
  // before posting it.
  ++data.generation;  // unsigned: wraps
  for (auto& job : data.queue) job.reply.set_value(ShareOutcome::Off);
  // Emptied under the same lock, since answering a promise a second time would throw.
  data.queue.clear();
}

}  // namespace quillmar::share
