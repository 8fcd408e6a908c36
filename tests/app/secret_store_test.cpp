// The secret store over a keychain: text, none or failed on read; a flag on write and delete;
// the keychain's own words never come through.
#include "app/secret_store.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "fake_keychain.h"

namespace quillmar {
namespace {

const std::string service = "app.quillmar.desktop";
const std::string account = "discord-webhook";
const std::string link = "https://discord.com/api/webhooks/1/abc";

// The item's data as the keychain holds it, read past the store.
std::optional<std::string> item(testing::FakeKeychain& keychain, const std::string& a) {
  // A failed read becomes a marker text that no case expects, so a keychain fault shows up as a
  // mismatch and can't pass for a missing item.
  auto read = keychain.get(service, a);
  return read ? *read : std::optional<std::string>("<keychain failed>");
}

// What a read answered, in one comparable word.
std::string outcome(const Result<std::optional<std::string>, app::SecretStoreFailed>& read) {
  // The first star opens the Result and the second the optional inside it. An empty secret comes
  // out as "text " and so stays distinct from "none".
  if (!read) return "failed";
  return read->has_value() ? "text " + **read : "none";
}

// The keychain is declared before the store because members are built in that order and the
// store's constructor takes it. Tests also reach past the store to this same keychain, to plant
// data, switch on failure or check what was left.
struct Fixture {
  testing::FakeKeychain keychain;
  std::shared_ptr<app::SecretStore> store =
      std::make_shared<app::KeychainSecretStore>(keychain, service);
};

// Each case plants items straight into the keychain, runs its steps through the store, then
// compares both the answers and the data left behind. The second check matters for refused writes:
// "set a\xc3" must answer "failed" and also leave "old" in place.
TEST(SecretStore, ReadsWritesAndDeletes) {
  struct Case {
    const char* name;
    std::vector<std::pair<std::string, std::string>> planted;  // account, data
    std::vector<std::string> steps;                            // "set TEXT", "delete", "get"
    std::vector<std::string> answers;
    std::optional<std::string> left;  // the item's data at the end
  };
  const Case cases[] = {
      {"never set", {}, {"get"}, {"none"}, std::nullopt},
      {"set then get", {}, {"set " + link, "get"}, {"done", "text " + link}, link},
      {"set again replaces", {{account, "old"}}, {"set new", "get"}, {"done", "text new"}, "new"},
      {"delete twice",
       {{account, link}},
       {"delete", "delete", "get"},
       {"done", "done", "none"},
       std::nullopt},
      {"delete never set", {}, {"delete"}, {"done"}, std::nullopt},
      {"an empty secret is text, not none", {}, {"set ", "get"}, {"done", "text "}, ""},
      {"non-ASCII text",
       {},
       {"set s3cret-\xc3\xa9", "get"},
       {"done", "text s3cret-\xc3\xa9"},
       "s3cret-\xc3\xa9"},
      {"stored data not UTF-8", {{account, "a\xffz"}}, {"get"}, {"failed"}, "a\xffz"},
      {"stored surrogate", {{account, "\xed\xa0\x80"}}, {"get"}, {"failed"}, "\xed\xa0\x80"},
      {"secret not UTF-8 is not written",
       {{account, "old"}},
       {"set a\xc3", "get"},
       {"failed", "text old"},
       "old"},
      {"another account's item is not ours", {{"other", link}}, {"get"}, {"none"}, std::nullopt},
  };
  for (const auto& c : cases) {
    // A new keychain and store for each case, so no planted item reaches the next one.
    Fixture f;
    for (const auto& [a, data] : c.planted) ASSERT_TRUE(f.keychain.set(service, a, data).ok());
    std::vector<std::string> answers;
    for (const auto& step : c.steps) {
      if (step == "get") {
        answers.push_back(outcome(f.store->get_secret(account)));
      } else if (step == "delete") {
        answers.push_back(f.store->delete_secret(account) ? "done" : "failed");
      } else {
        // Whatever is neither "get" nor "delete" counts as a set, and its text starts after the
        // four characters of "set ". For the step "set " itself, substr(4) starts exactly at the
        // end and gives an empty string, which is how the empty secret is written.
        answers.push_back(f.store->set_secret(account, step.substr(4)) ? "done" : "failed");
      }
    }
    EXPECT_EQ(answers, c.answers) << c.name;
    EXPECT_EQ(item(f.keychain, account), c.left) << c.name;
  }
}

TEST(SecretStore, AKeychainErrorIsAFailureNotAMissingItem) {
  Fixture f;
  ASSERT_TRUE(f.keychain.set(service, account, link).ok());
  // From here the keychain reports errors although the item is still there, so answering "none"
  // would be wrong.
  f.keychain.fail = true;
  EXPECT_EQ(outcome(f.store->get_secret(account)), "failed");
  EXPECT_FALSE(f.store->set_secret(account, "new"));
  EXPECT_FALSE(f.store->delete_secret(account));

  // Nothing was remembered from before the failure, and nothing is after it.
  f.keychain.fail = false;
  EXPECT_EQ(outcome(f.store->get_secret(account)), "text " + link);
  // Removed behind the store's back: a store that kept the text it read a moment ago would still
  // answer it here.
  ASSERT_TRUE(f.keychain.remove(service, account).ok());
  EXPECT_EQ(outcome(f.store->get_secret(account)), "none");
}

// An item is planted under the empty account first, so a store that passed the name through would
// read "text ..." instead of failing. The item being unchanged at the end shows that neither the
// write nor the delete got through.
TEST(SecretStore, AnEmptyAccountFailsWithoutAskingTheKeychain) {
  Fixture f;
  // The keychain itself would answer for this pair.
  ASSERT_TRUE(f.keychain.set(service, "", link).ok());
  EXPECT_EQ(outcome(f.store->get_secret("")), "failed");
  EXPECT_FALSE(f.store->set_secret("", "x"));
  EXPECT_FALSE(f.store->delete_secret(""));
  EXPECT_EQ(item(f.keychain, ""), link);
}

// Two stores share one keychain and one account name and differ only in service name. The other
// store's delete succeeds because deleting a missing item counts as done, yet our item must
// survive it.
TEST(SecretStore, ItemsAreFoundByTheStoresServiceName) {
  testing::FakeKeychain keychain;
  app::KeychainSecretStore ours(keychain, service);
  app::KeychainSecretStore theirs(keychain, "org.example.other");
  ASSERT_TRUE(ours.set_secret(account, link));
  EXPECT_EQ(outcome(theirs.get_secret(account)), "none");
  ASSERT_TRUE(theirs.delete_secret(account));
  EXPECT_EQ(item(keychain, account), link);
}

}  // namespace
}  // namespace quillmar
