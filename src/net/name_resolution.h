// Looking a host name up within a time limit. curl bounds resolving only together with
// connecting, so the client looks the name up first, here, and hands curl the addresses.
#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "base/result.h"

namespace quillmar::net {

// A blocking lookup: the host's addresses as numeric texts, in the order to try them.
using NameResolver = std::function<Result<std::vector<std::string>>(const std::string& host,
                                                                    const std::string& port)>;

// getaddrinfo, for TCP.
NameResolver system_resolver();

struct ResolveFailure {
  bool timed_out = false;
  std::string text;
};

// Runs the lookup on a thread of its own and waits for it at most `limit`. A lookup that comes
// too late is left to finish on its own thread; its answer is dropped.
Result<std::vector<std::string>, ResolveFailure> resolve_within(const NameResolver& resolver,
                                                                const std::string& host,
                                                                const std::string& port,
                                                                std::chrono::milliseconds limit);

}  // namespace quillmar::net
