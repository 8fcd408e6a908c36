// An HTTP client that answers requests from a script and keeps what was sent. A request with
// nothing scripted gets 204 and no headers. Every POST prints
// {"post":{"url":URL,"body":BODY}} with the exact body text.
#pragma once

#include <deque>
#include <mutex>
#include <vector>

#include "call_log.h"
#include "desktop/http_client.h"

namespace quillmar::testing {

class FakeHttpClient final : public desktop::HttpClient {
 public:
  explicit FakeHttpClient(CallLog& log) : log_(log) {}
  Result<desktop::HttpResponse> send(const desktop::HttpRequest& request) override;
  // The answer to the next request not yet answered: a response, or an error for a transport
  // failure.
  void push(Result<desktop::HttpResponse> response);
  std::vector<desktop::HttpRequest> sent();

 private:
  CallLog& log_;
  std::mutex http_mutex_;  // guards script_ and sent_
  std::deque<Result<desktop::HttpResponse>> script_;
  std::vector<desktop::HttpRequest> sent_;
};

}  // namespace quillmar::testing
