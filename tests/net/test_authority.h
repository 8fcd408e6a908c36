// A certificate authority of the test's own and a server certificate it signed, made with the
// openssl command in a temporary directory that goes when the process ends.
#pragma once

#include <filesystem>
#include <string>

namespace quillmar::net::fixtures {

struct TestAuthority {
  std::filesystem::path ca_pem;      // the authority's certificate
  std::filesystem::path server_pem;  // for localhost, discord.com, quillmar.test, 127.0.0.1
  std::filesystem::path server_key;
};

// Made on first use; a failure to make it ends the test program with openssl's output.
const TestAuthority& test_authority();

}  // namespace quillmar::net::fixtures
