/*
 * Reads two environment variables into a TestRouting: a host mapping that may lead only to a
 * loopback address, and the text of a PEM file. test_routing_from_environment handles the mapping
 * first, so its error hides one in the PEM file. Errors name the variable at fault, and neither
 * variable being set gives an empty routing.
 */
#include "net/test_routing.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace quillmar::net {

namespace {

constexpr const char* connect_to_variable = "QUILLMAR_TEST_CONNECT_TO";
constexpr const char* ca_file_variable = "QUILLMAR_TEST_CA_FILE";

bool is_port(std::string_view text) {
  // Five digits at most keep the value below 100000, so it cannot overflow. The range check then
  // refuses 0 and 65536, while 00080 passes as 80.
  if (text.empty() || text.size() > 5) return false;
  long value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + (c - '0');
  }
  return value >= 1 && value <= 65535;
}

// A host name or an IPv4 address: letters, digits, dots and hyphens.
bool is_host_name(std::string_view text) {
  if (text.empty() || text.size() > 253) return false;
  for (char c : text) {
    bool allowed = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                   c == '.' || c == '-';
    if (!allowed) return false;
  }
  return true;
}

// Folds unset and empty into null, so callers test one condition.
const char* variable(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr && *value != '\0' ? value : nullptr;
}

Result<std::string> read_ca_file(const char* path) {
  // The deleter closes the file on every return path.
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path, "rb"), &std::fclose);
  if (!file) {
    return error(std::string(ca_file_variable) + " could not be read: " + std::strerror(errno));
  }
  std::string pem;
  char buffer[8192];
  std::size_t count = 0;
  while ((count = std::fread(buffer, 1, sizeof buffer, file.get())) > 0) pem.append(buffer, count);
  // fread returns 0 both at the end and on an error, so a partly read file is told apart only
  // here.
  if (std::ferror(file.get())) {
    return error(std::string(ca_file_variable) + " could not be read");
  }
  // Looks for the marker alone; the certificate itself is not parsed here.
  if (pem.find("-----BEGIN CERTIFICATE-----") == std::string::npos) {
    return error(std::string(ca_file_variable) + " holds no PEM certificate");
  }
  return pem;
}

}  // namespace

Result<LoopbackConnectTo> parse_loopback_connect_to(std::string_view text) {
  auto refused = [] {
    return error(std::string(connect_to_variable) +
                 " must be HOST:PORT:127.0.0.1:PORT or HOST:PORT:[::1]:PORT");
  };
  LoopbackConnectTo mapping;
  // The target is an IPv4 loopback address or a bracketed IPv6 one, so split from both ends.
  std::size_t first = text.find(':');
  if (first == std::string_view::npos) return refused();
  std::size_t second = text.find(':', first + 1);
  std::size_t last = text.rfind(':');
  // With only two colons, as in a:1:2, last equals second and there is no target port.
  if (second == std::string_view::npos || last <= second) return refused();
  mapping.host = std::string(text.substr(0, first));
  mapping.port = std::string(text.substr(first + 1, second - first - 1));
  // For example.com:443:[::1]:8443 the colons found are at 11, 15 and 21, so the target is the
  // five characters from 16, [::1], with its inner colons kept.
  mapping.target = std::string(text.substr(second + 1, last - second - 1));
  mapping.target_port = std::string(text.substr(last + 1));
  if (!is_host_name(mapping.host) || !is_port(mapping.port) || !is_port(mapping.target_port)) {
    return refused();
  }
  if (mapping.target != "127.0.0.1" && mapping.target != "[::1]") return refused();
  return mapping;
}

Result<TestRouting> test_routing_from_environment() {
  TestRouting routing;
  if (const char* text = variable(connect_to_variable)) {
    auto mapping = parse_loopback_connect_to(text);
    if (!mapping) return error(mapping.error());
    routing.connect_to = std::move(*mapping);
  }
  if (const char* path = variable(ca_file_variable)) {
    auto pem = read_ca_file(path);
    if (!pem) return error(pem.error());
    routing.extra_ca_pem = std::move(*pem);
  }
  return routing;
}

}  // namespace quillmar::net
