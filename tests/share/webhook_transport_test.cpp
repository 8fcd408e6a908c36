// The HTTPS post of a chat message: the request as it leaves, and what is read of the answer.
#include "share/webhook_transport.h"

#include <gtest/gtest.h>

#include "fake_http.h"

namespace quillmar::share {
namespace {

using namespace std::chrono_literals;

const std::string link = "https://discord.com/api/webhooks/123/tok";

TEST(WebhookTransport, PostsTheMessageAsJsonWithTheClientSettings) {
  quillmar::testing::CallLog log;
  quillmar::testing::FakeHttpClient http(log);
  WebhookTransport transport(http);
  ASSERT_TRUE(transport.post(link, {"Ranger rolled 1d20: 7  [7]", 4}));

  auto sent = http.sent();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].method, "POST");
  EXPECT_EQ(sent[0].url, link);
  EXPECT_EQ(sent[0].headers,
            (desktop::HttpHeaders{{"Content-Type", "application/json; charset=utf-8"},
                                  {"User-Agent", "Quillmar"}}));
  EXPECT_EQ(sent[0].total_timeout, 5s);
  EXPECT_EQ(sent[0].resolve_timeout, 2s);
  EXPECT_EQ(sent[0].connect_timeout, 3s);
  // Compared byte for byte, so indentation and key order count too. The empty parse list tells
  // Discord to ping nobody, even when the content holds a mention; flags repeats the 4 passed in
  // the message.
  EXPECT_EQ(sent[0].body,
            "{\n"
            "  \"content\": \"Ranger rolled 1d20: 7  [7]\",\n"
            "  \"allowed_mentions\": {\n"
            "    \"parse\": []\n"
            "  },\n"
            "  \"flags\": 4\n"
            "}");
}

TEST(WebhookTransport, ContentIsEscapedAsJsonOnly) {
  struct Case {
    std::string content;
    std::string written;
  };
  const Case cases[] = {
      {R"(say "hi" \o/)", R"("say \"hi\" \\o/")"},
      {"Würfel — 🎲", "\"Würfel — 🎲\""},
      {"a\tb\x01", R"("a\tb\u0001")"},
  };
  for (const auto& c : cases) {
    auto body = webhook_request_body({c.content, 4});
    // The indent before the key and the comma after the value make the match cover the whole
    // value; a prefix of it would not pass.
    EXPECT_NE(body.find("  \"content\": " + c.written + ",\n"), std::string::npos) << body;
  }
}

TEST(WebhookTransport, ReadsTheStatusAndTheFirstRetryAfter) {
  quillmar::testing::CallLog log;
  quillmar::testing::FakeHttpClient http(log);
  WebhookTransport transport(http);
  // Pushed answers are handed out one per post, in this order, so the four posts below must keep
  // the same order.
  http.push(desktop::HttpResponse{
      429, {{"x-other", "1"}, {"retry-after", "2.5"}, {"retry-after", "9"}}, "body"});
  http.push(desktop::HttpResponse{429, {{"retry-after", "later"}}, ""});
  http.push(desktop::HttpResponse{302, {{"location", "https://elsewhere.example/"}}, ""});
  http.push(error("connection refused to " + link));

  auto limited = transport.post(link, {"x", 4});
  ASSERT_TRUE(limited);
  EXPECT_EQ(limited->status, 429);
  // x-other is passed over and the first retry-after wins: 2.5, not 9.
  EXPECT_EQ(limited->retry_after, 2.5);
  auto unreadable = transport.post(link, {"x", 4});
  ASSERT_TRUE(unreadable);
  // "later" is no number, so the wait is left out while the answer still counts as received.
  EXPECT_EQ(unreadable->retry_after, std::nullopt);
  auto redirect = transport.post(link, {"x", 4});
  ASSERT_TRUE(redirect);
  // Had the redirect been followed, that second request would have used up the pushed error and
  // this post would have failed.
  EXPECT_EQ(redirect->status, 302);
  // A transport failure is reported without the client's words, which may hold the link.
  auto failed = transport.post(link, {"x", 4});
  ASSERT_FALSE(failed);
  EXPECT_EQ(failed.error().find("webhooks"), std::string::npos);
}

}  // namespace
}  // namespace quillmar::share
