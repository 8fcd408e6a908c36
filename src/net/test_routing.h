// How the end-to-end tests reach a loopback HTTPS server under a real host name, without ever
// weakening certificate checks: a mapping of one host and port to a loopback address, and a
// test certificate authority trusted beside the system's.
//
// QUILLMAR_TEST_CONNECT_TO  "HOST:PORT:127.0.0.1:PORT" (or "[::1]" as the target): connections
//                           for HOST:PORT go there; the name checked in the certificate stays HOST.
// QUILLMAR_TEST_CA_FILE     a PEM file whose certificates are trusted besides the system's.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "base/result.h"

namespace quillmar::net {

struct LoopbackConnectTo {
  std::string host;  // as given; matched without regard to letter case
  std::string port;
  std::string target;  // "127.0.0.1" or "[::1]"
  std::string target_port;

  // curl's connect-to form.
  std::string text() const { return host + ":" + port + ":" + target + ":" + target_port; }
};

struct TestRouting {
  std::optional<LoopbackConnectTo> connect_to;
  std::string extra_ca_pem;  // empty: the system's authorities alone
};

// Anything that is not a host and port mapped to a loopback address and port is refused.
Result<LoopbackConnectTo> parse_loopback_connect_to(std::string_view text);

// Reads both variables; an empty one counts as unset. An error when one is set but unusable.
Result<TestRouting> test_routing_from_environment();

}  // namespace quillmar::net
