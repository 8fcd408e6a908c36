// The Secret Service keychain against a real gnome-keyring. run.sh starts the keyring on a
// private session bus and picks the suite for each phase; outside it every test skips, so that
// nothing touches the keyring of whoever runs the binary by hand.
#include "desktop/qt/secret_service_keychain.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "app/secret_store.h"
#include "build_settings.h"

namespace quillmar {
namespace {

const std::string service(build::identifier);
const std::string link = "https://discord.com/api/webhooks/1/abc";

void require_phase(const char* phase) {
  // The null test comes first, since a std::string cannot be built from a null pointer.
  const char* set = std::getenv("QUILLMAR_KEYCHAIN_TEST");
  if (!set || std::string(set) != phase) GTEST_SKIP() << "run through tests/keychain/run.sh";
}

// Runs a shell command with `input` on its standard input; its exit status.
int run_with_input(const std::string& command, const std::string& input) {
  FILE* pipe = popen(command.c_str(), "w");
  if (!pipe) return -1;
  std::fwrite(input.data(), 1, input.size(), pipe);
  // pclose closes the command's input, which lets a command that reads to the end finish, and then
  // waits for it. The result is a wait status, in which an exit code of 1 is 256 on Linux, so
  // callers compare it only with 0.
  return pclose(pipe);
}

// Runs a shell command; its standard output, none when it did not succeed.
std::optional<std::string> output_of(const std::string& command) {
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return std::nullopt;
  std::string out;
  char buffer[256];
  // Appending by length keeps NUL bytes in the output.
  for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
  if (pclose(pipe) != 0) return std::nullopt;
  return out;
}

// The placeholder stands for a failed lookup, which keeps it apart from a lookup that succeeds
// with empty output.
std::string secret_tool_lookup(const std::string& account) {
  return output_of("secret-tool lookup service '" + service + "' account '" + account + "'")
      .value_or("<nothing>");
}

// What a read answered, in one comparable word.
std::string outcome(const Result<std::optional<std::string>>& read) {
  // The "text " prefix keeps a stored empty secret apart from "none", and a secret that itself
  // reads "none" or "failed" apart from those answers.
  if (!read) return "failed";
  return read->has_value() ? "text " + **read : "none";
}

class Keyring : public testing::Test {
 protected:
  // A skip raised in SetUp keeps the test's body from running, so outside the keyring phase these
  // tests never reach the keychain.
  void SetUp() override { require_phase("keyring"); }
  desktop::qt::SecretServiceKeychain keychain;
};

TEST_F(Keyring, ANeverSetAccountIsNone) {
  EXPECT_EQ(outcome(keychain.get(service, "never-set")), "none");
}

TEST_F(Keyring, SetReplacesAndDeleteTwiceSucceeds) {
  ASSERT_TRUE(keychain.set(service, "replaced", "first").ok());
  ASSERT_TRUE(keychain.set(service, "replaced", link).ok());
  EXPECT_EQ(outcome(keychain.get(service, "replaced")), "text " + link);
  // One item, not two.
  auto search =
      output_of("secret-tool search --all service '" + service + "' account replaced 2>&1");
  ASSERT_TRUE(search);
  std::size_t items = 0;
  // Each pass starts one character after the previous match, so the same label is not counted
  // twice.
  for (std::size_t at = 0; (at = search->find("label = ", at)) != std::string::npos; ++at) ++items;
  EXPECT_EQ(items, 1u) << *search;

  EXPECT_TRUE(keychain.remove(service, "replaced").ok());
  // Removing an account that is already gone counts as success, so callers need not look first.
  EXPECT_TRUE(keychain.remove(service, "replaced").ok());
  EXPECT_EQ(outcome(keychain.get(service, "replaced")), "none");
  EXPECT_EQ(secret_tool_lookup("replaced"), "<nothing>");
}

TEST_F(Keyring, SecretsComeBackByteForByte) {
  const std::pair<const char*, std::string> cases[] = {
      {"link", link},
      {"non-ASCII", "s3cret-\xc3\xa9 \xf0\x9f\x8e\xb2"},
      {"empty", ""},
      {"inner NUL", std::string("a\0b", 3)},
      {"long", std::string(10000, 'x')},
  };
  // Every case writes to the same account, so each secret also has to replace the one before it,
  // the empty one included. The NUL case is built with its length, as the literal alone would stop
  // after "a".
  for (const auto& [name, secret] : cases) {
    ASSERT_TRUE(keychain.set(service, "bytes", secret).ok()) << name;
    EXPECT_EQ(outcome(keychain.get(service, "bytes")), "text " + secret) << name;
  }
  EXPECT_TRUE(keychain.remove(service, "bytes").ok());
}

TEST_F(Keyring, OtherClientsSeeTheServiceAndAccountAttributes) {
  ASSERT_TRUE(keychain.set(service, "discord-webhook", link).ok());
  EXPECT_EQ(secret_tool_lookup("discord-webhook"), link);
  auto search =
      output_of("secret-tool search service '" + service + "' account discord-webhook 2>&1");
  ASSERT_TRUE(search);
  // Items carry the service name as their schema, besides the two attributes. The tests that plant
  // items with secret-tool depend on this.
  EXPECT_NE(search->find("schema = " + service + "\n"), std::string::npos) << *search;
  EXPECT_NE(search->find("label = Quillmar: discord-webhook\n"), std::string::npos) << *search;
  EXPECT_TRUE(keychain.remove(service, "discord-webhook").ok());
}

TEST_F(Keyring, DataThatIsNotUtf8IsReadAsItIsAndRefusedByTheStore) {
  // The planted item names our schema, so the keychain takes it for its own. The byte 0xFF never
  // occurs in UTF-8: the keychain hands the data over unchanged, and the store above it refuses
  // it.
  ASSERT_EQ(run_with_input("secret-tool store --label=planted xdg:schema '" + service +
                               "' service '" + service + "' account planted",
                           "a\xffz"),
            0);
  EXPECT_EQ(outcome(keychain.get(service, "planted")), "text a\xffz");
  app::KeychainSecretStore store(keychain, service);
  EXPECT_FALSE(store.get_secret("planted").ok());
  // Deleting does not depend on the secret being readable, so an item the store refuses to return
  // can still be cleared.
  EXPECT_TRUE(store.delete_secret("planted"));
  EXPECT_EQ(outcome(keychain.get(service, "planted")), "none");
}

TEST_F(Keyring, AnotherProgramsItemWithTheSameAttributesIsNotOurs) {
  ASSERT_EQ(
      run_with_input("secret-tool store --label=foreign service '" + service + "' account foreign",
                     "theirs"),
      0);
  // The item was stored without naming our schema, so matching service and account are not enough.
  // Reading finds nothing, and removing reports success but leaves the item in place.
  EXPECT_EQ(outcome(keychain.get(service, "foreign")), "none");
  EXPECT_TRUE(keychain.remove(service, "foreign").ok());
  EXPECT_EQ(secret_tool_lookup("foreign"), "theirs");
}

TEST_F(Keyring, NamesTheBusCannotCarryAreRefused) {
  const std::pair<std::string, std::string> cases[] = {
      {service, ""},
      {"", "discord-webhook"},
      {service, std::string("a\0b", 3)},
      {service, "a\xff"},
  };
  // D-Bus strings are UTF-8 without NUL, which rules out the last two names; an empty service or
  // account is refused as well. All three calls must fail, so that a bad name is not mistaken for
  // an account with no secret.
  for (const auto& [s, a] : cases) {
    EXPECT_EQ(outcome(keychain.get(s, a)), "failed") << a;
    EXPECT_FALSE(keychain.set(s, a, link).ok()) << a;
    EXPECT_FALSE(keychain.remove(s, a).ok()) << a;
  }
}

TEST_F(Keyring, ThreadsWithoutAnEventLoopCallAtTheSameTime) {
  std::vector<std::thread> threads;
  // Each thread counts in its own element and uses its own account, so the counts need no lock and
  // no thread overwrites another's secret. The shared keychain object is what the threads contend
  // for.
  std::vector<int> failures(4, 0);
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&, t] {
      const std::string account = "thread-" + std::to_string(t);
      for (int i = 0; i < 10; ++i) {
        const std::string secret = account + "-" + std::to_string(i);
        if (!keychain.set(service, account, secret).ok()) ++failures[t];
        if (outcome(keychain.get(service, account)) != "text " + secret) ++failures[t];
      }
      if (!keychain.remove(service, account).ok()) ++failures[t];
    });
  }
  // The counts are read only after every thread has ended.
  for (auto& thread : threads) thread.join();
  EXPECT_EQ(failures, std::vector<int>(4, 0));
}

// Runs last on the keyring: it stays locked, as no prompt can be shown here.
TEST(LockedKeyring, ALockedItemIsAFailureNotNone) {
  require_phase("locked");
  desktop::qt::SecretServiceKeychain keychain;
  // The item has to be stored before the lock, since storing fails afterwards.
  ASSERT_TRUE(keychain.set(service, "locked", link).ok());
  // With --print-reply the command waits for the service's answer, so the reads below come after
  // the lock request has been handled.
  ASSERT_EQ(std::system("dbus-send --session --print-reply --dest=org.freedesktop.secrets "
                        "/org/freedesktop/secrets org.freedesktop.Secret.Service.Lock "
                        "array:objpath:/org/freedesktop/secrets/collection/login >/dev/null"),
            0);
  EXPECT_EQ(outcome(keychain.get(service, "locked")), "failed");
  // An account without an item is still "none" while the collection is locked, so "failed" above
  // means that an item exists but cannot be read.
  EXPECT_EQ(outcome(keychain.get(service, "never-set")), "none");
  EXPECT_FALSE(keychain.set(service, "locked", "new").ok());
  EXPECT_FALSE(keychain.remove(service, "locked").ok());
}

TEST(NoSessionBus, EveryCallFails) {
  require_phase("no-bus");
  desktop::qt::SecretServiceKeychain keychain;
  // "none" here would claim that no link is saved, when the keyring could not even be asked.
  EXPECT_EQ(outcome(keychain.get(service, "discord-webhook")), "failed");
  EXPECT_FALSE(keychain.set(service, "discord-webhook", link).ok());
  // Removing a missing item succeeds on a working bus, but here nothing can tell whether the item
  // exists.
  EXPECT_FALSE(keychain.remove(service, "discord-webhook").ok());
}

}  // namespace
}  // namespace quillmar
