/*
 * Keeps each request and answers it with the oldest scripted result, so answers must be pushed in
 * the order the requests will come.
 */
#include "fake_http.h"

#include <nlohmann/json.hpp>

namespace quillmar::testing {

Result<desktop::HttpResponse> FakeHttpClient::send(const desktop::HttpRequest& request) {
  if (request.method == "POST") {
    nlohmann::ordered_json post{{"post", {{"url", request.url}, {"body", request.body}}}};
    log_.print(post.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace));
  }
  std::lock_guard lock(http_mutex_);
  // Kept before the script is consulted, so requests that get a scripted error also appear in
  // sent().
  sent_.push_back(request);
  if (script_.empty()) return desktop::HttpResponse{204, {}, {}};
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
