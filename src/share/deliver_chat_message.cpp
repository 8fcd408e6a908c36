/*
 * Posts one message and records in the shared state what the answer implies. The post runs before
 * the lock is taken, so a slow chat service does not block threads that need the chat state.
 */
#include "share/deliver_chat_message.h"

#include "share/retry_after.h"

namespace quillmar::share {

namespace {

DeliveryResult classify(const Result<PostResponse>& answer) {
  using Kind = DeliveryResult::Kind;
  if (!answer) return {Kind::Failed};
  auto status = answer->status;
  if (status >= 200 && status <= 299) return {Kind::Sent};
  if (status == 401 || status == 403 || status == 404) return {Kind::Rejected};
  // A missing or unreadable header still yields a wait, since backoff_for falls back to its
  // default.
  if (status == 429) return {Kind::RateLimited, backoff_for(answer->retry_after)};
  return {Kind::Failed};
}

}  // namespace

DeliveryResult deliver_chat_message(ShareState& state, const std::string& url,
                                    const ChatMessage& message) {
  auto result = classify(state.transport->post(url, message));
  auto now = state.now();
  std::lock_guard lock(state.chat_mutex);
  if (result.kind == DeliveryResult::Kind::Rejected) {
    // Posts still queued are answered Off here, while the caller of this one gets Rejected.
    disable_sharing_and_flush(state.data);
  } else if (result.kind == DeliveryResult::Kind::RateLimited) {
    // The latest answer counts, even when it asks for less than an earlier one.
    state.data.cooldown_until = now + result.backoff;
  }
  return result;
}

}  // namespace quillmar::share
