// The webhook link check on any bytes: an accepted link is the input trimmed, keeps the one form,
// and is accepted again as it is.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "share/webhook_url.h"

namespace {

constexpr quillmar::share::WebhookHosts hosts{"discord.com", "discordapp.com"};

void require(bool condition) {
  if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  auto link = quillmar::share::validate_webhook_url(text, hosts);
  if (!link) return 0;
  std::string_view accepted = *link;
  require(!accepted.empty() && accepted.size() <= quillmar::share::longest_webhook_url);
  require(text.find(accepted) != std::string_view::npos);
  for (char c : accepted) require(c >= 0x21 && c <= 0x7E);
  require(accepted.starts_with("https://discord.com/api/") ||
          accepted.starts_with("https://discordapp.com/api/"));
  require(accepted.find("/webhooks/") != std::string_view::npos);
  // No port, user, query, fragment or escape past the scheme.
  require(accepted.substr(8).find_first_of("?#@:%") == std::string_view::npos);
  require(quillmar::share::validate_webhook_url(accepted, hosts) == link);
  // Nothing may follow the token.
  require(!quillmar::share::validate_webhook_url(std::string(accepted) + "/", hosts));
  return 0;
}
