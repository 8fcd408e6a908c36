/*
 * Drives CurlHttpClient through real TLS exchanges with a loopback HTTPS server and compares what
 * the caller gets back with what the server recorded. The fixture gives each test a fresh server
 * and a client that trusts the test authority; tests that need other trust, routing from the
 * environment or their own name lookup build a separate client. Several refusal tests check the
 * server's record as well as the error text, which shows that the request never got through. The
 * time limit tests pair a short limit with a longer one, so that the error text or the elapsed
 * time tells which limit ended the request.
 */
#include "net/curl_http_client.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <fstream>
#include <future>
#include <memory>
#include <sstream>

#include "loopback_https_server.h"
#include "scoped_environment.h"
#include "test_authority.h"

namespace quillmar::net {
namespace {

using desktop::HttpRequest;
using desktop::HttpResponse;
using fixtures::LoopbackHttpsServer;
using fixtures::ScopedEnvironment;
using fixtures::test_authority;
using std::chrono::milliseconds;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::StartsWith;

// A file that cannot be opened gives an empty string here, with no error of its own.
std::string read_file(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream content;
  content << in.rdbuf();
  return content.str();
}

TestRouting trusting_test_authority() {
  TestRouting routing;
  routing.extra_ca_pem = read_file(test_authority().ca_pem);
  return routing;
}

// The method is left at its default, and the "a GET with a body" row relies on that being GET.
// Tests that study one time limit override it and keep the others.
HttpRequest get(std::string url) {
  HttpRequest request;
  request.url = std::move(url);
  request.resolve_timeout = milliseconds(2'000);
  request.connect_timeout = milliseconds(3'000);
  request.total_timeout = milliseconds(5'000);
  return request;
}

// Keeps repeated headers in the order they came. The comparison is exact, so the name must be
// given in lower case, the form in which the client reports header names.
std::vector<std::string> values_of(const HttpResponse& response, const std::string& name) {
  std::vector<std::string> values;
  for (const auto& [key, value] : response.headers) {
    if (key == name) values.push_back(value);
  }
  return values;
}

class CurlHttpClientTest : public ::testing::Test {
 protected:
  // Declared before the client so that it is destroyed after it: the server is still running while
  // the client is torn down.
  LoopbackHttpsServer server_{test_authority()};
  CurlHttpClient client_{trusting_test_authority()};
};

TEST_F(CurlHttpClientTest, EveryStatusIsAnAnswerWithItsHeaders) {
  struct Case {
    std::string path;
    long status;
    std::string body;
    std::string header;
    std::vector<std::string> values;
  };
  const std::vector<Case> cases = {
      {"/status/204", 204, "", "content-length", {}},
      {"/status/404", 404, "answer", "content-type", {"text/plain"}},
      {"/status/500", 500, "answer", "content-type", {"text/plain"}},
      {"/slow-down", 429, "", "retry-after", {"12", "30"}},
      // Not followed: the answer is the redirect itself.
      {"/moved", 302, "", "location", {"/status/204"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    auto response = client_.send(get(server_.url(c.path)));
    ASSERT_TRUE(response) << response.error();
    EXPECT_EQ(response->status, c.status);
    EXPECT_EQ(response->body, c.body);
    // An empty list leaves the header unchecked, as in the /status/204 row.
    if (!c.values.empty()) {
      EXPECT_EQ(values_of(*response, c.header), c.values);
    }
    // The server spells one header "Retry-After" and the other "RETRY-AFTER". Both must come back
    // as "retry-after", or values_of would not find "12" and "30" under one name.
    for (const auto& header : response->headers) {
      EXPECT_EQ(header.first.find_first_of("ABCDEFGHIJKLMNOPQRSTUVWXYZ"), std::string::npos)
          << header.first;
    }
  }
  std::vector<std::string> paths;
  for (const auto& seen : server_.received()) paths.push_back(seen.path);
  // Exactly five requests: a client that followed the redirect would add a second "/status/204"
  // after "/moved".
  EXPECT_THAT(paths,
              ElementsAre("/status/204", "/status/404", "/status/500", "/slow-down", "/moved"));
}

TEST_F(CurlHttpClientTest, PostDeliversTheBodyAndHeadersAsGiven) {
  // The quotes and backslashes are already escaped for JSON, so the bytes begin with say \"hi\"
  // \\. Together with the non-ASCII characters, the line breaks and the length of over 1,900
  // bytes, they would expose any re-encoding or truncation on the way.
  std::string content = "say \\\"hi\\\" \\\\ é ⚔ " + std::string(1'900, 'x');
  std::string body = "{\n  \"content\": \"" + content +
                     "\",\n  \"allowed_mentions\": {\n    \"parse\": []\n  },\n  \"flags\": 4\n}";
  struct Case {
    std::string name;
    desktop::HttpHeaders extra;
    std::vector<std::string> user_agent;
  };
  const std::vector<Case> cases = {
      {"the client's user agent", {}, {"Quillmar"}},
      {"the request's own user agent", {{"User-Agent", "Other/2"}}, {"Other/2"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    HttpRequest request = get(server_.url("/status/204"));
    request.method = "POST";
    request.headers = {{"Content-Type", "application/json; charset=utf-8"}};
    request.headers.insert(request.headers.end(), c.extra.begin(), c.extra.end());
    request.body = body;
    auto response = client_.send(request);
    ASSERT_TRUE(response) << response.error();
    EXPECT_EQ(response->status, 204);

    auto received = server_.received();
    ASSERT_FALSE(received.empty());
    // The record grows across the rows, so the last entry belongs to the request just sent.
    const auto& seen = received.back();
    EXPECT_EQ(seen.method, "POST");
    EXPECT_EQ(seen.body, body);
    EXPECT_THAT(seen.header("Content-Type"), ElementsAre("application/json; charset=utf-8"));
    // The whole list is compared, so the request's "Other/2" has to replace "Quillmar", not arrive
    // beside it.
    EXPECT_EQ(seen.header("User-Agent"), c.user_agent);
  }
}

TEST_F(CurlHttpClientTest, BadRequestsAreRefusedBeforeAnythingIsSent) {
  struct Case {
    std::string name;
    std::function<void(HttpRequest&)> spoil;
    std::string error;
  };
  // Each row spoils one aspect of a request that would otherwise succeed, so the expected error
  // can have only that cause. Zero and negative limits are both covered, because either must count
  // as not positive.
  const std::vector<Case> cases = {
      {"another scheme", [](HttpRequest& r) { r.url = "ftp://localhost/"; },
       "only HTTPS addresses are allowed"},
      {"no URL", [](HttpRequest& r) { r.url = "localhost/status/204"; },
       "the address is not a valid URL"},
      {"another method", [](HttpRequest& r) { r.method = "PUT"; },
       "the HTTP method must be GET or POST"},
      {"a GET with a body", [](HttpRequest& r) { r.body = "x"; }, "a GET request carries no body"},
      {"no total time", [](HttpRequest& r) { r.total_timeout = milliseconds(0); },
       "every time limit of a request must be positive"},
      {"a negative connect time", [](HttpRequest& r) { r.connect_timeout = milliseconds(-1); },
       "every time limit of a request must be positive"},
      {"no resolve time", [](HttpRequest& r) { r.resolve_timeout = milliseconds(0); },
       "every time limit of a request must be positive"},
      {"a line break in a value",
       [](HttpRequest& r) {
         // Sent as it stands, this value would end its header line and put "Injected: yes" on the
         // wire as a header of its own.
         r.headers = {{"X-Note", "a\r\nInjected: yes"}};
       },
       "a request header has an invalid name or value"},
      {"a space in a name",
       [](HttpRequest& r) {
         r.headers = {{"X Note", "a"}};
       },
       "a request header has an invalid name or value"},
      {"an empty name",
       [](HttpRequest& r) {
         r.headers = {{"", "a"}};
       },
       "a request header has an invalid name or value"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    HttpRequest request = get(server_.url("/status/204"));
    c.spoil(request);
    auto response = client_.send(request);
    ASSERT_FALSE(response);
    EXPECT_EQ(response.error(), c.error);
  }
  // One check after the loop covers every row, since the server never clears its record.
  EXPECT_THAT(server_.received(), IsEmpty());
}

// A working HTTP server listens at the address, so the refusal cannot be mistaken for a failed
// connection. Its counter would show a request that was sent in spite of the error.
TEST(CurlHttpClient, PlainHttpIsNeverSent) {
  httplib::Server plain;
  // Atomic because the handler runs on the server's threads while the test reads the count on its
  // own.
  std::atomic<int> requests{0};
  plain.Get(".*", [&](const httplib::Request&, httplib::Response& response) {
    ++requests;
    response.status = 204;
  });
  int port = plain.bind_to_any_port("127.0.0.1");
  ASSERT_GT(port, 0);
  std::thread serving([&] { plain.listen_after_bind(); });
  while (!plain.is_running()) std::this_thread::sleep_for(milliseconds(1));

  CurlHttpClient client;
  auto response = client.send(get("http://127.0.0.1:" + std::to_string(port) + "/"));
  // Stopping and joining come before the assertions: a failed ASSERT returns from the test, and
  // destroying a thread that is still joinable ends the whole program.
  plain.stop();
  serving.join();
  ASSERT_FALSE(response);
  EXPECT_EQ(response.error(), "only HTTPS addresses are allowed");
  EXPECT_EQ(requests.load(), 0);
}

TEST_F(CurlHttpClientTest, ACertificateOfAnUntrustedAuthorityIsRefused) {
  // Built without the test authority's certificate, so the chain cannot be verified. The handshake
  // fails before any HTTP request is written, which is why the server's record stays empty.
  CurlHttpClient system_trust_only;
  auto response = system_trust_only.send(get(server_.url("/status/204")));
  ASSERT_FALSE(response);
  EXPECT_THAT(response.error(), StartsWith("the server's certificate was not accepted: "));
  EXPECT_THAT(server_.received(), IsEmpty());
}

TEST_F(CurlHttpClientTest, TestVariablesReachTheLoopbackServerUnderTheRealName) {
  // Holds for both blocks below, while each block sets its own mapping. The client must be built
  // after both variables are set, because they are read when test_routing_from_environment is
  // called.
  ScopedEnvironment ca("QUILLMAR_TEST_CA_FILE", test_authority().ca_pem.string());
  {
    ScopedEnvironment mapping("QUILLMAR_TEST_CONNECT_TO",
                              "discord.com:443:127.0.0.1:" + std::to_string(server_.port()));
    CurlHttpClient client(test_routing_from_environment());
    auto response = client.send(get("https://discord.com/status/204"));
    ASSERT_TRUE(response) << response.error();
    EXPECT_EQ(response->status, 204);
    ASSERT_EQ(server_.received().size(), 1u);
    EXPECT_THAT(server_.received()[0].header("Host"), ElementsAre("discord.com"));
  }
  {
    // The certificate is checked against the name asked for, not the loopback address.
    ScopedEnvironment mapping("QUILLMAR_TEST_CONNECT_TO",
                              "example.org:443:127.0.0.1:" + std::to_string(server_.port()));
    CurlHttpClient client(test_routing_from_environment());
    auto response = client.send(get("https://example.org/status/204"));
    ASSERT_FALSE(response);
    EXPECT_THAT(response.error(), StartsWith("the server's certificate was not accepted: "));
    // Still the single request from the first block: the mapping did lead to this server, but the
    // handshake failed on the name.
    EXPECT_EQ(server_.received().size(), 1u);
  }
}

TEST_F(CurlHttpClientTest, UnusableTestVariablesFailEveryRequest) {
  // The constructor takes a Result, so a failed routing does not stop the client from being built.
  // Its error comes back unchanged from send, even for an address that needs no mapping.
  CurlHttpClient client(Result<TestRouting>(error("QUILLMAR_TEST_CONNECT_TO must be ...")));
  auto response = client.send(get(server_.url("/status/204")));
  ASSERT_FALSE(response);
  EXPECT_EQ(response.error(), "QUILLMAR_TEST_CONNECT_TO must be ...");
  EXPECT_THAT(server_.received(), IsEmpty());
}

TEST_F(CurlHttpClientTest, AServerThatNeverAnswersRunsIntoTheTotalLimit) {
  HttpRequest request = get(server_.url("/silent"));
  // The connection itself succeeds, so the resolve and connect limits no longer matter and only
  // this one can end the wait. The server's handler stays blocked until the fixture destroys the
  // server.
  request.total_timeout = milliseconds(300);
  auto response = client_.send(request);
  ASSERT_FALSE(response);
  EXPECT_THAT(response.error(), StartsWith("the request took longer than its time limit: "));
}

TEST(CurlHttpClient, AConnectionThatIsNeverTakenUpRunsIntoTheConnectLimit) {
  // Listening but never accepting: the TCP handshake completes, the TLS one never does.
  int listener = socket(AF_INET, SOCK_STREAM, 0);
  ASSERT_GE(listener, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  ASSERT_EQ(listen(listener, 4), 0);
  socklen_t length = sizeof address;
  // The port was left at zero in bind, so the system picked a free one; this reads it back for the
  // URL.
  ASSERT_EQ(getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length), 0);

  CurlHttpClient client(trusting_test_authority());
  HttpRequest request = get("https://127.0.0.1:" + std::to_string(ntohs(address.sin_port)) + "/");
  // 200 ms against 60 s: if the connect limit did not cover the TLS handshake, the request would
  // last the full minute and fail the 30 second check below.
  request.connect_timeout = milliseconds(200);
  request.total_timeout = milliseconds(60'000);
  auto started = std::chrono::steady_clock::now();
  auto response = client.send(request);
  auto took = std::chrono::steady_clock::now() - started;
  // Closed before the assertions so that a failing one, which returns early, does not leak the
  // socket.
  close(listener);
  ASSERT_FALSE(response);
  EXPECT_THAT(response.error(), StartsWith("the request took longer than its time limit: "));
  // curl says "connection" for both limits; which one ended it shows only in when it ended,
  // and the margin is wide enough for any machine.
  EXPECT_LT(took, std::chrono::seconds(30));
}

// A lookup that never ends until the test lets it go.
struct HangingLookup {
  std::shared_ptr<std::promise<void>> release = std::make_shared<std::promise<void>>();
  NameResolver resolver() const {
    // A promise hands out its future only once, so resolver() may be called once per
    // HangingLookup; a second call would throw. The shared future is captured by value, which
    // keeps the lambda copyable and its state valid even after this object is gone.
    std::shared_future<void> released = release->get_future().share();
    return [released](const std::string&, const std::string&) -> Result<std::vector<std::string>> {
      released.wait();
      return error("let go");
    };
  }
  ~HangingLookup() { release->set_value(); }
};

TEST_F(CurlHttpClientTest, ANameThatNeverResolvesRunsIntoTheFirstLimitThatEnds) {
  struct Case {
    milliseconds resolve;
    milliseconds total;
    std::string error;
  };
  // Each row makes a different limit the shorter one: 100 ms to resolve against 5 s in total, then
  // 2 s against 100 ms. The errors are compared in full.
  const std::vector<Case> cases = {
      {milliseconds(100), milliseconds(5'000),
       "the host name was not resolved within its time limit"},
      {milliseconds(2'000), milliseconds(100), "the request took longer than its time limit"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.error);
    // Declared before the client, so the client is destroyed first, while the lookup still hangs.
    // A client whose destructor waited for the lookup would never finish here.
    HangingLookup lookup;
    CurlHttpClient client(trusting_test_authority(), lookup.resolver());
    HttpRequest request = get("https://quillmar.test:" + std::to_string(server_.port()) + "/");
    request.resolve_timeout = c.resolve;
    request.total_timeout = c.total;
    auto response = client.send(request);
    ASSERT_FALSE(response);
    EXPECT_EQ(response.error(), c.error);
  }
  EXPECT_THAT(server_.received(), IsEmpty());
}

TEST_F(CurlHttpClientTest, TheLookedUpAddressesAreTheOnesConnectedTo) {
  std::vector<std::string> asked;
  NameResolver loopback = [&](const std::string& host,
                              const std::string& port) -> Result<std::vector<std::string>> {
    // Records the arguments to show that the resolver gets the host and the port from the URL as
    // separate strings.
    asked = {host, port};
    // Nothing listens on ::1, so the IPv4 address is the one that answers.
    return std::vector<std::string>{"::1", "127.0.0.1"};
  };
  CurlHttpClient client(trusting_test_authority(), loopback);
  std::string port = std::to_string(server_.port());
  auto response = client.send(get("https://quillmar.test:" + port + "/status/204"));
  ASSERT_TRUE(response) << response.error();
  EXPECT_EQ(response->status, 204);
  EXPECT_THAT(asked, ElementsAre("quillmar.test", port));

  NameResolver nothing = [](const std::string&,
                            const std::string&) -> Result<std::vector<std::string>> {
    return error("Name or service not known");
  };
  CurlHttpClient unresolved(trusting_test_authority(), nothing);
  auto failed = unresolved.send(get("https://quillmar.test:" + port + "/status/204"));
  ASSERT_FALSE(failed);
  // The resolver's own error text is appended to the client's wording.
  EXPECT_EQ(failed.error(), "the host name could not be resolved: Name or service not known");
  // Only the first request arrived; the failed lookup led to no connection.
  EXPECT_EQ(server_.received().size(), 1u);
}

TEST_F(CurlHttpClientTest, EveryRequestOpensAConnectionOfItsOwn) {
  for (int i = 0; i < 2; ++i) {
    auto response = client_.send(get(server_.url("/status/204")));
    ASSERT_TRUE(response) << response.error();
  }
  auto received = server_.received();
  ASSERT_EQ(received.size(), 2u);
  // The server sees the client's source port. A reused connection would show the same port for
  // both requests.
  EXPECT_NE(received[0].remote_port, received[1].remote_port);
}

}  // namespace
}  // namespace quillmar::net
