// The HTTPS client on libcurl: certificates always checked, HTTPS only, no redirects followed,
// a fresh connection for every request and none kept afterwards, no proxy. Any HTTP status is
// an answer; everything else that goes wrong is an error text that never holds the address.
#pragma once

#include <optional>
#include <string>

#include "base/result.h"
#include "desktop/http_client.h"
#include "net/name_resolution.h"
#include "net/test_routing.h"

namespace quillmar::net {

class CurlHttpClient final : public desktop::HttpClient {
 public:
  // `routing` is what the test variables asked for; when it is an error, every request fails
  // with it rather than going anywhere else.
  explicit CurlHttpClient(Result<TestRouting> routing = TestRouting{},
                          NameResolver resolver = system_resolver());

  Result<desktop::HttpResponse> send(const desktop::HttpRequest& request) override;

 private:
  std::string setup_error_;
  std::optional<LoopbackConnectTo> connect_to_;
  std::string ca_bundle_;  // the system's authorities and the test ones; empty: curl's own
  NameResolver resolver_;
};

}  // namespace quillmar::net
