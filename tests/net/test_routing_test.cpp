/*
 * Checks which connection mappings are accepted and how the two test variables turn into a
 * routing. The parser is tried directly on single texts; the environment reader is tried with
 * variables set, empty, unset and unusable. ScopedEnvironment restores the old values after each
 * case, so the cases do not affect one another.
 */
#include "net/test_routing.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "scoped_environment.h"
#include "test_authority.h"

namespace quillmar::net {
namespace {

using fixtures::ScopedEnvironment;

TEST(TestRouting, OnlyAMappingToLoopbackIsTaken) {
  struct Case {
    std::string text;
    bool taken;
  };
  const std::vector<Case> cases = {
      {"discord.com:443:127.0.0.1:8443", true},
      {"Discord.COM:443:[::1]:1", true},
      {"discordapp.com:443:127.0.0.1:65535", true},
      {"discord.com:443:10.0.0.1:8443", false},
      {"discord.com:443:127.0.0.2:8443", false},
      {"discord.com:443:localhost:8443", false},
      {"discord.com:443:[::2]:8443", false},
      {"discord.com:443::8443", false},
      {"discord.com:443:127.0.0.1", false},
      {"discord.com:443:127.0.0.1:0", false},
      {"discord.com:443:127.0.0.1:65536", false},
      {"discord.com::127.0.0.1:8443", false},
      {":443:127.0.0.1:8443", false},
      {"disc/ord.com:443:127.0.0.1:8443", false},
      {"discord.com:443:127.0.0.1:8443:9", false},
      {"", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    auto mapping = parse_loopback_connect_to(c.text);
    EXPECT_EQ(mapping.ok(), c.taken);
    if (mapping) {
      // The text comes back as written, so "Discord.COM" keeps its capitals.
      EXPECT_EQ(mapping->text(), c.text);
    } else {
      EXPECT_EQ(
          mapping.error(),
          "QUILLMAR_TEST_CONNECT_TO must be HOST:PORT:127.0.0.1:PORT or HOST:PORT:[::1]:PORT");
    }
  }
}

TEST(TestRouting, VariablesAreReadWhenSet) {
  std::string ca_file = fixtures::test_authority().ca_pem.string();
  // Nothing has to listen on 8443, because the routing is only read here and never connected to.
  ScopedEnvironment mapping("QUILLMAR_TEST_CONNECT_TO", "discord.com:443:[::1]:8443");
  ScopedEnvironment ca("QUILLMAR_TEST_CA_FILE", ca_file);
  auto routing = test_routing_from_environment();
  ASSERT_TRUE(routing) << routing.error();
  ASSERT_TRUE(routing->connect_to);
  EXPECT_EQ(routing->connect_to->host, "discord.com");
  EXPECT_EQ(routing->connect_to->port, "443");
  // The brackets stay part of the target.
  EXPECT_EQ(routing->connect_to->target, "[::1]");
  EXPECT_EQ(routing->connect_to->target_port, "8443");
  std::ifstream in(ca_file);
  // The extra parentheses keep this from being parsed as a function declaration.
  std::string pem((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(routing->extra_ca_pem, pem);
}

TEST(TestRouting, UnsetOrEmptyVariablesChangeNothing) {
  // The first value unsets the variables and the second sets them to an empty string. Both must
  // give a routing with no mapping and no extra certificate.
  for (const std::optional<std::string>& value :
       {std::optional<std::string>(), std::optional<std::string>("")}) {
    ScopedEnvironment mapping("QUILLMAR_TEST_CONNECT_TO", value);
    ScopedEnvironment ca("QUILLMAR_TEST_CA_FILE", value);
    auto routing = test_routing_from_environment();
    ASSERT_TRUE(routing) << routing.error();
    EXPECT_FALSE(routing->connect_to);
    EXPECT_EQ(routing->extra_ca_pem, "");
  }
}

TEST(TestRouting, AnUnusableVariableIsAnError) {
  auto dir = fixtures::test_authority().ca_pem.parent_path();
  // Written into the authority's temporary directory, so it is removed with it when the process
  // ends.
  std::ofstream(dir / "not-a-certificate.pem") << "hello\n";
  struct Case {
    std::string connect_to;
    std::string ca_file;
    std::string error;
  };
  // Each row leaves the other variable empty, which counts as unset, so the error can come only
  // from the one under test. The second row's file is never created.
  const std::vector<Case> cases = {
      {"discord.com:443:192.168.1.5:443", "",
       "QUILLMAR_TEST_CONNECT_TO must be HOST:PORT:127.0.0.1:PORT or HOST:PORT:[::1]:PORT"},
      {"", (dir / "missing.pem").string(),
       "QUILLMAR_TEST_CA_FILE could not be read: No such file or directory"},
      {"", (dir / "not-a-certificate.pem").string(),
       "QUILLMAR_TEST_CA_FILE holds no PEM certificate"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.error);
    ScopedEnvironment mapping("QUILLMAR_TEST_CONNECT_TO", c.connect_to);
    ScopedEnvironment ca("QUILLMAR_TEST_CA_FILE", c.ca_file);
    auto routing = test_routing_from_environment();
    ASSERT_FALSE(routing);
    EXPECT_EQ(routing.error(), c.error);
  }
}

}  // namespace
}  // namespace quillmar::net
