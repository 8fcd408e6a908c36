// An HTTPS server on 127.0.0.1 with the test authority's certificate, recording what reaches it.
//   /status/N   answers status N with the body "answer" (none for 204)
//   /slow-down  answers 429 with two retry-after headers, "12" and then "30"
//   /moved      answers 302 to /status/204
//   /silent     reads the request and never answers
#pragma once

#include <httplib.h>

#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "test_authority.h"

namespace quillmar::net::fixtures {

struct ReceivedRequest {
  std::string method;
  std::string path;
  std::vector<std::pair<std::string, std::string>> headers;
  std::string body;
  int remote_port = 0;

  // Every value of a header, named without regard to letter case.
  std::vector<std::string> header(const std::string& name) const;
};

class LoopbackHttpsServer {
 public:
  explicit LoopbackHttpsServer(const TestAuthority& authority);
  ~LoopbackHttpsServer();
  LoopbackHttpsServer(const LoopbackHttpsServer&) = delete;
  LoopbackHttpsServer& operator=(const LoopbackHttpsServer&) = delete;

  int port() const { return port_; }
  std::string url(const std::string& path) const;  // https://localhost:PORT/path
  std::vector<ReceivedRequest> received();

 private:
  void answer(const httplib::Request& request, httplib::Response& response);

  httplib::SSLServer server_;
  int port_ = 0;
  std::mutex mutex_;  // guards received_ and stopping_
  std::condition_variable stop_;
  std::vector<ReceivedRequest> received_;
  bool stopping_ = false;
  std::thread thread_;
};

}  // namespace quillmar::net::fixtures
