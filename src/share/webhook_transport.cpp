/*
 * Turns a chat message into one JSON POST and the client's answer into a PostResponse. An error
 * means that no usable answer came; a refusal by the service is still a response, told by its
 * status.
 */
#include "share/webhook_transport.h"

#include <chrono>

#include <nlohmann/json.hpp>

#include "share/retry_after.h"

namespace quillmar::share {

namespace {

// The three limits overlap: resolving and connecting at their longest, 2 s and 3 s, would use up
// the whole 5 s.
constexpr std::chrono::milliseconds whole_request_limit{5'000};
constexpr std::chrono::milliseconds resolve_limit{2'000};
constexpr std::chrono::milliseconds connect_limit{3'000};

}  // namespace

std::string webhook_request_body(const ChatMessage& message) {
  nlohmann::ordered_json body;
  body["content"] = message.content;
  // Nothing in a roll may notify anyone.
  body["allowed_mentions"] = nlohmann::ordered_json{{"parse", nlohmann::ordered_json::array()}};
  body["flags"] = message.flags;
  // Bytes that are not valid UTF-8 are replaced, as the default handler would throw out of the
  // post.
  return body.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

Result<PostResponse> WebhookTransport::post(const std::string& url, const ChatMessage& message) {
  desktop::HttpRequest request;
  request.method = "POST";
  request.url = url;
  request.headers = {{"Content-Type", "application/json; charset=utf-8"},
                     {"User-Agent", "Quillmar"}};
  request.body = webhook_request_body(message);
  request.resolve_timeout = resolve_limit;
  request.connect_timeout = connect_limit;
  request.total_timeout = whole_request_limit;
  auto answer = http_.send(request);
  // The client's own words could carry the link; they are not passed on.
  if (!answer) return error("the post did not get through");
  // Checked before the cast to 16 bits, which would silently turn 65536 into 0.
  if (answer->status < 0 || answer->status > 0xFFFF) return error("the answer had no status");
  PostResponse response{static_cast<std::uint16_t>(answer->status), std::nullopt};
  for (const auto& [name, value] : answer->headers) {
    // The name is compared exactly, in lower case. The break below makes the first match count,
    // whatever its value reads as.
    if (name != "retry-after") continue;
    response.retry_after = read_retry_after(value);
    break;
  }
  return response;
}

}  // namespace quillmar::share
