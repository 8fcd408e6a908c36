#include "share/webhook_url.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace quillmar::share {
namespace {

constexpr WebhookHosts hosts{"discord.com", "discordapp.com"};

const std::string base = "https://discord.com/api/webhooks/123456789012345678/";
const std::string token = "Abc_def-XYZ_0123456789";

TEST(WebhookUrl, AcceptsOnlyTheOneForm) {
  struct Case {
    std::string text;
    std::optional<std::string> result;  // none: refused
  };
  const std::string good = base + token;
  const std::vector<Case> cases{
      {good, good},
      {"https://discordapp.com/api/webhooks/1/t", "https://discordapp.com/api/webhooks/1/t"},
      // Only tab, line feed, form feed, carriage return and space are trimmed.
      {" \t\n" + good + "\r\f ", good},
      {good + "\v", std::nullopt},
      {"\v" + good, std::nullopt},
      {good + "\xC2\xA0", std::nullopt},
      {"", std::nullopt},
      {" \t\r\n", std::nullopt},
      // Scheme and host, exactly.
      {"HTTPS://discord.com/api/webhooks/1/t", std::nullopt},
      {"http://discord.com/api/webhooks/1/t", std::nullopt},
      {"https://Discord.com/api/webhooks/1/t", std::nullopt},
      {"https://discord.com:443/api/webhooks/1/t", std::nullopt},
      {"https://user@discord.com/api/webhooks/1/t", std::nullopt},
      {"https://evil.com/api/webhooks/1/t", std::nullopt},
      {"https://discord.com.evil.com/api/webhooks/1/t", std::nullopt},
      {"https://discord.com", std::nullopt},
      {"https://discord.com/", std::nullopt},
      // Path: api, an optional v1 to v99 segment, webhooks.
      {"https://discord.com/webhooks/1/t", std::nullopt},
      {"https://discord.com/API/webhooks/1/t", std::nullopt},
      {"https://discord.com/api/v9/webhooks/1/t", "https://discord.com/api/v9/webhooks/1/t"},
      {"https://discord.com/api/v10/webhooks/1/t", "https://discord.com/api/v10/webhooks/1/t"},
      {"https://discord.com/api/v100/webhooks/1/t", std::nullopt},
      {"https://discord.com/api/v/webhooks/1/t", std::nullopt},
      {"https://discord.com/api/vx/webhooks/1/t", std::nullopt},
      {"https://discord.com/api/v9/v9/webhooks/1/t", std::nullopt},
      {"https://discord.com/api/webhook/1/t", std::nullopt},
      // The id: 1 to 20 digits, then a slash.
      {"https://discord.com/api/webhooks/" + std::string(20, '9') + "/t",
       "https://discord.com/api/webhooks/" + std::string(20, '9') + "/t"},
      {"https://discord.com/api/webhooks/" + std::string(21, '9') + "/t", std::nullopt},
      {"https://discord.com/api/webhooks//t", std::nullopt},
      {"https://discord.com/api/webhooks/12a/t", std::nullopt},
      {"https://discord.com/api/webhooks/123", std::nullopt},
      // The token: 1 to 100 letters, digits, _ and -, and nothing after it.
      {base + std::string(100, 'a'), base + std::string(100, 'a')},
      {base + std::string(101, 'a'), std::nullopt},
      {base, std::nullopt},
      {base + token + "/", std::nullopt},
      {base + token + "?wait=true", std::nullopt},
      {base + token + "#x", std::nullopt},
      {base + "abc.def", std::nullopt},
      {base + "to ken", std::nullopt},
      {base + "tok\xC3\xA9n", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(validate_webhook_url(c.text, hosts), c.result);
  }
}

TEST(WebhookUrl, LengthIsMeasuredAfterTrimming) {
  // 256 bytes after trimming is the most; the form then decides (this one is too long a token).
  std::string at_limit = base + std::string(longest_webhook_url - base.size(), 'a');
  ASSERT_EQ(at_limit.size(), longest_webhook_url);
  EXPECT_FALSE(validate_webhook_url(at_limit, hosts));
  std::string padded = std::string(200, ' ') + base + token + std::string(200, '\n');
  EXPECT_EQ(validate_webhook_url(padded, hosts), base + token);
  // Over the limit is refused before the form is looked at, even a sound-looking prefix.
  EXPECT_FALSE(validate_webhook_url(base + std::string(300, 'a'), hosts));
}

TEST(WebhookUrl, HostsComeFromTheCaller) {
  constexpr WebhookHosts other{"chat.example", "hooks.example"};
  EXPECT_FALSE(validate_webhook_url(base + token, other));
  EXPECT_EQ(validate_webhook_url("https://hooks.example/api/webhooks/1/t", other),
            "https://hooks.example/api/webhooks/1/t");
}

}  // namespace
}  // namespace quillmar::share
