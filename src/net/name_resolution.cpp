/*
 * Turns a host and port into numeric address texts with a blocking lookup, and bounds the wait for
 * such a lookup by running it on a detached thread. resolve_within and that thread meet in one
 * PendingLookup: the thread stores the resolver's answer and signals, and the caller either moves
 * it out or gives up at the limit. A failure tells through timed_out whether the limit passed or
 * the lookup itself went wrong.
 */
#include "net/name_resolution.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>
#include <utility>

namespace quillmar::net {

namespace {

// An empty text stands for an unsupported family or a failed conversion; system_resolver skips it.
std::string numeric_address(const addrinfo& info) {
  char text[INET6_ADDRSTRLEN] = {};
  const void* address = nullptr;
  if (info.ai_family == AF_INET) {
    address = &reinterpret_cast<const sockaddr_in*>(info.ai_addr)->sin_addr;
  } else if (info.ai_family == AF_INET6) {
    address = &reinterpret_cast<const sockaddr_in6*>(info.ai_addr)->sin6_addr;
  } else {
    return {};
  }
  if (inet_ntop(info.ai_family, address, text, sizeof text) == nullptr) return {};
  return text;
}

// What the lookup thread and the waiting caller share; whoever lets go last frees it.
struct PendingLookup {
  std::mutex mutex;  // guards answer
  std::condition_variable done;
  std::optional<Result<std::vector<std::string>>> answer;
};

}  // namespace

NameResolver system_resolver() {
  return [](const std::string& host, const std::string& port) -> Result<std::vector<std::string>> {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    // Without a socket type getaddrinfo may list the same address once per type.
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    int rc = getaddrinfo(host.c_str(), port.c_str(), &hints, &found);
    if (rc != 0) return error(gai_strerror(rc));
    std::vector<std::string> addresses;
    for (const addrinfo* at = found; at != nullptr; at = at->ai_next) {
      std::string address = numeric_address(*at);
      // Drops repeats but keeps the order: A, B, A becomes A, B.
      bool seen = false;
      for (const auto& earlier : addresses) seen = seen || earlier == address;
      if (!address.empty() && !seen) addresses.push_back(std::move(address));
    }
    freeaddrinfo(found);
    if (addresses.empty()) return error("no address for the host");
    return addresses;
  };
}

Result<std::vector<std::string>, ResolveFailure> resolve_within(const NameResolver& resolver,
                                                                const std::string& host,
                                                                const std::string& port,
                                                                std::chrono::milliseconds limit) {
  // Shared because after a timeout this function returns while the thread still needs the mutex
  // and the slot. For the same reason the thread captures copies of its arguments.
  auto pending = std::make_shared<PendingLookup>();
  try {
    std::thread([pending, resolver, host, port] {
      // Runs before the lock is taken; holding the mutex here would keep the caller from waking at
      // its limit.
      auto answer = resolver(host, port);
      std::lock_guard lock(pending->mutex);
      pending->answer = std::move(answer);
      pending->done.notify_one();
    }).detach();
  } catch (const std::system_error&) {
    return ResolveFailure{false, "the name lookup could not be started"};
  }
  std::unique_lock lock(pending->mutex);
  // The predicate catches an answer stored before the wait began, and ignores spurious wakeups.
  if (!pending->done.wait_for(lock, limit, [&] { return pending->answer.has_value(); })) {
    return ResolveFailure{true, "the name lookup took longer than its time limit"};
  }
  auto& answer = *pending->answer;
  if (!answer) return ResolveFailure{false, answer.error()};
  return std::move(answer.value());
}

}  // namespace quillmar::net
