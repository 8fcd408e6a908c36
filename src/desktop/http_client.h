// One HTTPS request with time limits and no redirects.
#pragma once

#include <chrono>
#include <string>
#include <utility>
#include <vector>

#include "base/result.h"

namespace quillmar::desktop {

using HttpHeaders = std::vector<std::pair<std::string, std::string>>;

struct HttpRequest {
  std::string method = "GET";  // GET or POST
  std::string url;             // https only
  HttpHeaders headers;         // sent as given; a User-Agent here replaces the client's own
  std::string body;
  // Each limit must be positive. The total one covers everything, resolving included; the
  // connect one covers the TCP and TLS handshakes.
  std::chrono::milliseconds resolve_timeout{10'000};
  std::chrono::milliseconds connect_timeout{10'000};
  std::chrono::milliseconds total_timeout{30'000};
};

struct HttpResponse {
  long status = 0;
  HttpHeaders headers;  // every header of the final answer, in order, names lower-cased
  std::string body;
};

class HttpClient {
 public:
  virtual ~HttpClient() = default;
  // An error for a transport failure (no connection, TLS, time limit); any status is a response.
  // Callable from any thread.
  virtual Result<HttpResponse> send(const HttpRequest& request) = 0;
};

}  // namespace quillmar::desktop
