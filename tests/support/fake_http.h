// An HTTP client that answers requests from a script and keeps what was sent; with no script
// left, a transport error.
#pragma once

#include <deque>
#include <mutex>
#include <vector>

#include "desktop/http_client.h"

namespace quillmar::testing {

class FakeHttpClient final : public desktop::HttpClient {
 public:
  Result<desktop::HttpResponse> send(const desktop::HttpRequest& request) override;
  void push(Result<desktop::HttpResponse> response);
  std::vector<desktop::HttpRequest> sent();

 private:
  std::mutex http_mutex_;  // guards script_ and sent_
  std::deque<Result<desktop::HttpResponse>> script_;
  std::vector<desktop::HttpRequest> sent_;
};

}  // namespace quillmar::testing
