// One post through the transport, its answer classified and its consequences recorded.
#pragma once

#include <chrono>
#include <string>

#include "share/chat_transport.h"
#include "share/share_state.h"

namespace quillmar::share {

struct DeliveryResult {
  enum class Kind : std::uint8_t { Sent, Rejected, RateLimited, Failed };
  Kind kind = Kind::Failed;
  std::chrono::nanoseconds backoff{0};  // RateLimited only

  bool operator==(const DeliveryResult&) const = default;
};

// 2xx sent; 401, 403, 404 rejected (sharing goes off); 429 rate limited (the back-off starts
// from the answer's arrival); anything else, a transport error included, failed. Called without
// the chat state lock, which it takes only to record.
DeliveryResult deliver_chat_message(ShareState& state, const std::string& url,
                                    const ChatMessage& message);

}  // namespace quillmar::share
