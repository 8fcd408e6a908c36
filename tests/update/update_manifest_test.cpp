/*
 * Tests reading an update manifest, a JSON object with a version, an archive address and a
 * signature. One test reads a good manifest and checks that each value comes out decoded; the
 * other runs a table of texts that must be refused. The signature is only read here, not verified.
 */
#include "update/update_manifest.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quillmar::update {
namespace {

// The doubled backslashes leave a backslash and an n in the text, the JSON form of a newline,
// because manifest() pastes it in unescaped.
constexpr const char* signature_text = "untrusted comment: x\\nRUQ=\\ntrusted comment: y\\nRUQ=\\n";

std::string manifest(const std::string& version, const std::string& archive) {
  // Nothing is escaped here, so the arguments must already be valid inside a JSON string.
  return R"({"version":")" + version + R"(","archive":")" + archive + R"(","signature":")" +
         signature_text + R"("})";
}

TEST(UpdateManifest, ReadsTheThreeKeysAndSkipsOthers) {
  // Spaces around the object and unknown keys, even one holding an array, don't matter. In a raw
  // string the \n stays a JSON escape, and the parser turns it into the real newline expected
  // below.
  auto read = parse_update_manifest(
      R"( {"notes":"faster dice","version":"1.0.2-rc.1","archive":"https://updates.example/q.tar.gz",)"
      R"("signature":"untrusted comment: a\nRUQ=\n","released":[2026]} )");
  ASSERT_TRUE(read.ok()) << read.error();
  EXPECT_EQ(read->version, "1.0.2-rc.1");
  EXPECT_EQ(read->parsed.pre_release, (std::vector<std::string>{"rc", "1"}));
  EXPECT_EQ(read->archive_url, "https://updates.example/q.tar.gz");
  EXPECT_EQ(read->signature, "untrusted comment: a\nRUQ=\n");
}

TEST(UpdateManifest, RefusesWhatIsNotExactlyAManifest) {
  const std::vector<std::pair<std::string, std::string>> refused = {
      {"not JSON", "{\"version\":"},
      {"an array", "[]"},
      {"text after it", manifest("1.0.2", "https://u.example/a.tar.gz") + " x"},
      {"no version", R"({"archive":"https://u.example/a","signature":"s"})"},
      {"no archive", R"({"version":"1.0.2","signature":"s"})"},
      {"no signature", R"({"version":"1.0.2","archive":"https://u.example/a"})"},
      {"a number for the version",
       R"({"version":102,"archive":"https://u.example/a","signature":"s"})"},
      {"null signature", R"({"version":"1.0.2","archive":"https://u.example/a","signature":null})"},
      {"a repeated key",
       R"({"version":"1.0.2","version":"1.0.3","archive":"https://u.example/a","signature":"s"})"},
      {"a malformed version", manifest("1.0", "https://u.example/a.tar.gz")},
      {"a version with a v", manifest("v1.0.2", "https://u.example/a.tar.gz")},
      {"a plain http archive", manifest("1.0.2", "http://u.example/a.tar.gz")},
      {"an upper-case scheme", manifest("1.0.2", "HTTPS://u.example/a.tar.gz")},
      {"an archive without a host", manifest("1.0.2", "https:///a.tar.gz")},
      {"an archive with a user part", manifest("1.0.2", "https://me@u.example/a.tar.gz")},
      {"an archive with a space", manifest("1.0.2", "https://u.example/a b.tar.gz")},
      {"a relative archive", manifest("1.0.2", "/updates/a.tar.gz")},
  };
  // Most entries are a good manifest with one thing wrong. Both versions under the repeated key
  // are valid, so the repetition itself is the fault, and the scheme must be lower-case https.
  for (const auto& [why, text] : refused) {
    EXPECT_FALSE(parse_update_manifest(text).ok()) << why;
  }
}

}  // namespace
}  // namespace quillmar::update
