// The one form of webhook link that chat sharing stores and posts to.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace quillmar::share {

// The chat service's two webhook host names, lower case, compared exactly. A build setting,
// passed in by the caller.
using WebhookHosts = std::array<std::string_view, 2>;

inline constexpr std::size_t longest_webhook_url = 256;

// The link trimmed of ASCII white space when it is https://HOST/api/[vN/]webhooks/ID/TOKEN
// exactly, with HOST one of `hosts`; else none. Pure.
std::optional<std::string> validate_webhook_url(std::string_view text, const WebhookHosts& hosts);

}  // namespace quillmar::share
