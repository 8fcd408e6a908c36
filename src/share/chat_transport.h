// How a chat post leaves the program: one message to one webhook link, and the chat service's
// answer or a transport failure. Another transport can take the HTTPS one's place unchanged.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "base/result.h"

namespace quillmar::share {

// Link previews off: the chat service's message flag 4.
inline constexpr std::uint32_t suppress_embeds_flag = 4;

struct ChatMessage {
  std::string content;  // the finished chat text
  std::uint32_t flags = suppress_embeds_flag;
};

struct PostResponse {
  std::uint16_t status = 0;
  std::optional<double> retry_after;  // seconds, when the answer's header was readable
};

class ChatTransport {
 public:
  virtual ~ChatTransport() = default;
  // An error for anything that kept the status line and headers from arriving (time limits
  // included); any status is an answer. Keeps no state between calls; callable from any thread.
  virtual Result<PostResponse> post(const std::string& url, const ChatMessage& message) = 0;
};

}  // namespace quillmar::share
