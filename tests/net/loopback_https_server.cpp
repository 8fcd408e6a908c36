/*
 * Runs an HTTPS server on its own thread and picks each answer by the request's path. The
 * constructor returns only once the accept loop is running, so a test can connect and tear down at
 * any time after it. Handlers record a request under the mutex before they answer, so a test that
 * holds a response also finds its request in the record.
 */
#include "loopback_https_server.h"

#include <strings.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace quillmar::net::fixtures {

std::vector<std::string> ReceivedRequest::header(const std::string& name) const {
  std::vector<std::string> values;
  for (const auto& [key, value] : headers) {
    if (strcasecmp(key.c_str(), name.c_str()) == 0) values.push_back(value);
  }
  return values;
}

LoopbackHttpsServer::LoopbackHttpsServer(const TestAuthority& authority)
    : server_(authority.server_pem.c_str(), authority.server_key.c_str()) {
  if (!server_.is_valid()) {
    std::fprintf(stderr, "the loopback HTTPS server could not load its certificate\n");
    std::exit(1);
  }
  auto handler = [this](const httplib::Request& request, httplib::Response& response) {
    answer(request, response);
  };
  server_.Get(".*", handler);
  server_.Post(".*", handler);
  port_ = server_.bind_to_any_port("127.0.0.1");
  if (port_ <= 0) {
    std::fprintf(stderr, "the loopback HTTPS server could not bind\n");
    std::exit(1);
  }
  // Bound and listening already: connections wait in the backlog until this thread accepts.
  thread_ = std::thread([this] { server_.listen_after_bind(); });
  // A stop before the loop runs would be lost, and the loop would then never end.
  while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

LoopbackHttpsServer::~LoopbackHttpsServer() {
  {
    // Setting the flag under the lock means a /silent handler cannot miss the wake-up between
    // testing the flag and going to sleep. This has to come before the join, which would otherwise
    // wait for that handler forever.
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  stop_.notify_all();
  server_.stop();
  thread_.join();
}

std::string LoopbackHttpsServer::url(const std::string& path) const {
  return "https://localhost:" + std::to_string(port_) + path;
}

std::vector<ReceivedRequest> LoopbackHttpsServer::received() {
  std::lock_guard lock(mutex_);
  return received_;
}

void LoopbackHttpsServer::answer(const httplib::Request& request, httplib::Response& response) {
  ReceivedRequest seen{request.method, request.path, {}, request.body, request.remote_port};
  for (const auto& header : request.headers) seen.headers.push_back(header);
  {
    std::lock_guard lock(mutex_);
    // Recorded before the path is looked at, so a request to /silent is in the record while it is
    // still waiting.
    received_.push_back(std::move(seen));
  }
  const std::string& path = request.path;
  if (path.starts_with("/status/")) {
    // "/status/" is 8 characters long, so "/status/404" is read from "404".
    response.status = std::atoi(path.c_str() + 8);
    if (response.status != 204) response.set_content("answer", "text/plain");
  } else if (path == "/slow-down") {
    response.status = 429;
    response.set_header("Retry-After", "12");
    // set_header adds an entry and does not replace one, so both values are sent.
    response.set_header("RETRY-AFTER", "30");
  } else if (path == "/moved") {
    response.status = 302;
    response.set_header("Location", "/status/204");
  } else if (path == "/silent") {
    std::unique_lock lock(mutex_);
    // The wait gives up the mutex while it sleeps, so received() and other handlers are not
    // blocked.
    stop_.wait(lock, [this] { return stopping_; });
    response.status = 500;
  } else {
    response.status = 404;
  }
}

}  // namespace quillmar::net::fixtures
