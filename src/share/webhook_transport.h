// The HTTPS transport of chat posts: one POST of the message as JSON to the webhook link.
#pragma once

#include <string>

#include "desktop/http_client.h"
#include "share/chat_transport.h"

namespace quillmar::share {

// The request body: content, no mentions resolved, the flags; two-space indent, no line break
// after the last brace.
std::string webhook_request_body(const ChatMessage& message);

// Over the desktop's HTTPS client, which must outlive it: 5 s for the whole request, 2 s to
// resolve the host, 3 s to connect; no redirects followed; 4xx and 5xx are answers. Only the
// status and the first "retry-after" header are read.
class WebhookTransport final : public ChatTransport {
 public:
  explicit WebhookTransport(desktop::HttpClient& http) : http_(http) {}
  Result<PostResponse> post(const std::string& url, const ChatMessage& message) override;

 private:
  desktop::HttpClient& http_;
};

}  // namespace quillmar::share
