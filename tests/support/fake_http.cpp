#include "fake_http.h"

namespace quillmar::testing {

Result<desktop::HttpResponse> FakeHttpClient::send(const desktop::HttpRequest& request) {
  std::lock_guard lock(http_mutex_);
  sent_.push_back(request);
  if (script_.empty()) return error("no route to host");
  auto next = std::move(script_.front());
  script_.pop_front();
  return next;
}
void FakeHttpClient::push(Result<desktop::HttpResponse> response) {
  std::lock_guard lock(http_mutex_);
  script_.push_back(std::move(response));
}
std::vector<desktop::HttpRequest> FakeHttpClient::sent() {
  std::lock_guard lock(http_mutex_);
  return sent_;
}

}  // namespace quillmar::testing
