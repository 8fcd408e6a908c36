/*
 * Tests verifying an archive against a minisign signature, a public key and the version being
 * installed. Signatures mostly come from key pairs made for the test, with one fixed pair from the
 * minisign command to show that the fixtures and the real tool agree. For an archive to pass, the
 * key must have signed its bytes and the trusted comment must name exactly the expected version.
 */
#include "update/update_signature.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "build_settings.h"
#include "update/minisign.h"
#include "update_fixtures.h"

namespace quillmar::update {
namespace {

using fixtures::TestKey;

const std::string archive = "the archive's bytes \x00\x01\x02 and more";

TEST(UpdateSignature, TheTrustedCommentNamesTheVersion) {
  EXPECT_EQ(update_trusted_comment("1.0.2-rc.1"), "quillmar 1.0.2-rc.1");
}

TEST(UpdateSignature, AcceptsBothSignatureForms) {
  TestKey key;
  for (bool prehashed : {true, false}) {
    auto signature = key.sign(archive, "quillmar 1.0.2", prehashed);
    auto verified = verify_update_archive(key.public_base64(), signature, archive, "1.0.2");
    EXPECT_TRUE(verified.ok()) << (prehashed ? "ED: " : "Ed: ") << verified.error();
  }
}

// Made with the minisign command: `minisign -G -W`, then `minisign -S -t "quillmar 1.0.2"` of a
// file holding "hi\n".
TEST(UpdateSignature, AcceptsWhatTheMinisignCommandWrites) {
  const std::string pub_file =
      "untrusted comment: minisign public key F52353FDE00A2257\n"
      "RWRXIgrg/VMj9drRj61lOjf/oNlbccWzjLjLE4aDGLWKVILsW2DYBt/C\n";
  const std::string signature =
      "untrusted comment: signature from minisign secret key\n"
      "RURXIgrg/VMj9Z90ZCzUV7F9ovtHg9ik7NvsFDBjY/7LV/"
      "YC5Dae0lRG7iHq1yYcUCwQwZJLxqenOkSxnNlmAPIlY2IHG7Kl6gM=\n"
      "trusted comment: quillmar 1.0.2\n"
      "RkeF9cwBg3aO0JgTX7nyJpGCZq70i3uauW2Wixu4a6UrRmoPdJ6MzcQR9XTd1H/uRcXXckTd9QE+maD0DSQSDw==\n";
  // The setting holds the Base64 of the whole public key file, so the file's text is encoded once
  // more.
  auto pubkey = fixtures::base64(pub_file.data(), pub_file.size());
  EXPECT_TRUE(verify_update_archive(pubkey, signature, "hi\n", "1.0.2").ok());
  EXPECT_FALSE(verify_update_archive(pubkey, signature, "hi!\n", "1.0.2").ok());
}

TEST(UpdateSignature, RefusesEveryWrongSignature) {
  TestKey key;
  TestKey other;
  // Keeps the second pair's keys and takes only the first one's id, so matching ids can't be what
  // decides; the signature itself must fail.
  TestKey same_id = other;  // another key that claims the right key id
  same_id.key_id = key.key_id;
  auto good = key.sign(archive, "quillmar 1.0.2");
  auto comment_changed = good;
  // Both texts are 14 characters long, so only the version changes and the two signatures stay as
  // they were made for 1.0.2.
  comment_changed.replace(comment_changed.find("quillmar 1.0.2"), 14, "quillmar 1.0.3");

  struct Case {
    std::string why;
    std::string signature;
    std::string archive;
    std::string version;
  };
  const std::vector<Case> cases = {
      {"a changed archive", good, archive + "x", "1.0.2"},
      {"a shortened archive", good, archive.substr(1), "1.0.2"},
      {"signed for another version", key.sign(archive, "quillmar 1.0.1"), archive, "1.0.2"},
      {"the offered version with build metadata", good, archive, "1.0.2+b"},
      {"minisign's own default comment", key.sign(archive, "timestamp:1\tfile:a.tar.gz\thashed"),
       archive, "1.0.2"},
      {"a comment changed after signing", comment_changed, archive, "1.0.3"},
      {"another key", other.sign(archive, "quillmar 1.0.2"), archive, "1.0.2"},
      {"another key with this key's id", same_id.sign(archive, "quillmar 1.0.2"), archive, "1.0.2"},
      {"no signature", "", archive, "1.0.2"},
      {"only two lines", good.substr(0, good.find("trusted comment")), archive, "1.0.2"},
      {"a signature line of another algorithm",
       "untrusted comment: x\n" + fixtures::base64(std::string(74, 'A').data(), 74) +
           good.substr(good.find("\ntrusted comment")),
       archive, "1.0.2"},
  };
  // Each signature is checked with `key`. The changed comment is paired with version 1.0.3, which
  // it now names, so only the signature over the comment can refuse it. 1.0.2+b has the same
  // precedence as 1.0.2 but is a different text. The 74 bytes of 'A' have the length of a real
  // signature line, so its length can't be the reason.
  for (const auto& c : cases) {
    EXPECT_FALSE(verify_update_archive(key.public_base64(), c.signature, c.archive, c.version).ok())
        << c.why;
  }
}

TEST(UpdateSignature, RefusesAMalformedKey) {
  TestKey key;
  auto signature = key.sign(archive, "quillmar 1.0.2");
  // The third key is properly encoded but lacks the file's last 3 bytes, so it decodes to a
  // cut-off key file.
  const std::vector<std::string> keys = {
      "", "not base64!", fixtures::base64(key.public_file().data(), key.public_file().size() - 3),
      key.public_file(),  // the file itself, not its Base64
  };
  for (const auto& pubkey : keys) {
    EXPECT_FALSE(verify_update_archive(pubkey, signature, archive, "1.0.2").ok()) << pubkey;
  }
}

// Its secret key was never kept, so nothing anyone signs passes, not even under its key id.
TEST(UpdateSignature, ThePlaceholderKeyRefusesEverything) {
  auto placeholder = parse_minisign_public_key_base64(build::update_pubkey);
  // Asserted because the next step reads the key's id; a key that doesn't parse would make every
  // refusal below pass for the wrong reason.
  ASSERT_TRUE(placeholder.ok()) << "the default build carries the placeholder key";
  TestKey forger;
  // sign() writes the id it finds at the time of the call, so the signatures below carry the
  // built-in key's id but come from another secret key.
  std::copy(placeholder->key_id.begin(), placeholder->key_id.end(), forger.key_id.begin());
  for (bool prehashed : {true, false}) {
    auto signature = forger.sign(archive, "quillmar 1.0.2", prehashed);
    EXPECT_FALSE(verify_update_archive(build::update_pubkey, signature, archive, "1.0.2").ok());
  }
}

}  // namespace
}  // namespace quillmar::update
