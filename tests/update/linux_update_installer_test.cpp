/*
 * Drives the installer's check and install against a scripted HTTP client and a temporary layout
 * in which 1.0.1 is current. Publishing puts an archive and a manifest signed for it at two
 * addresses; a check turns the manifest into an offered update, and install takes that offer to
 * download, verify and switch. Refusals are judged twice: by the failed result, and by the layout
 * still holding only the old version. The requests the client recorded show how far a refused call
 * got.
 */
#include "update/linux_update_installer.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <string>
#include <vector>

#include "update_fixtures.h"

namespace quillmar::update {
namespace {

namespace fs = std::filesystem;
using fixtures::file;
using fixtures::InstalledFixture;
using fixtures::ScriptedHttp;
using fixtures::tar_gz;
using fixtures::TestKey;

constexpr const char* endpoint = "https://updates.example/updates/latest.json";
constexpr const char* archive_url = "https://updates.example/quillmar-1.0.2.tar.gz";

// Goes through the JSON library because a signature file spans several lines, and its newlines
// must be escaped inside the JSON text.
std::string manifest(const std::string& version, const std::string& signature,
                     const std::string& archive = archive_url) {
  nlohmann::json object = {{"version", version}, {"archive", archive}, {"signature", signature}};
  return object.dump();
}

class LinuxUpdateInstallerTest : public ::testing::Test {
 protected:
  desktop::UpdateCheckRequest request() const {
    return {endpoint, key_.public_base64(), std::chrono::seconds(30)};
  }
  // Serves version 1.0.2 with `archive` signed as `signed_as`.
  void publish(const std::string& archive, const std::string& signed_as = "quillmar 1.0.2") {
    // The manifest says 1.0.2 whatever `signed_as` is, so another value gives a genuine signature
    // for the wrong version.
    http_.answer(archive_url, 200, archive);
    http_.answer(endpoint, 200, manifest("1.0.2", key_.sign(archive, signed_as)));
  }
  // Returns a value, so it can't use ASSERT macros, which need a void function; after a failed
  // check it hands back an empty update instead of reading through a missing one. Each call sends
  // one more request for the manifest.
  desktop::AvailableUpdate offered() {
    auto found = installer_.check(request());
    EXPECT_TRUE(found.ok() && found->has_value());
    return found.ok() && found->has_value() ? **found : desktop::AvailableUpdate{};
  }
  // Nothing of the archive reached the disk, and the running version is still the current one.
  void expect_untouched() {
    EXPECT_EQ(installed_.current_target(), "versions/1.0.1");
    EXPECT_EQ(installed_.versions(), (std::vector<std::string>{"1.0.1"}));
  }

  TestKey key_;
  ScriptedHttp http_;
  InstalledFixture installed_;
  // Declared after http_ and installed_ because members are built in declaration order and this
  // one is built from both.
  LinuxUpdateInstaller installer_{http_, "1.0.1", installed_.layout};
  const std::string program_ = tar_gz({file("quillmar", "program 1.0.2", 0755)});
};

TEST_F(LinuxUpdateInstallerTest, OffersANewerVersionWithWhatItsInstallNeeds) {
  publish(program_);
  auto found = installer_.check(request());
  ASSERT_TRUE(found.ok()) << found.error();
  ASSERT_TRUE(found->has_value());
  const auto& update = **found;
  EXPECT_EQ(update.version, "1.0.2");
  EXPECT_EQ(update.archive_url, archive_url);
  // Ed25519 signing is deterministic, so signing the same bytes again gives the same text to
  // compare with.
  EXPECT_EQ(update.signature, key_.sign(program_, "quillmar 1.0.2"));
  EXPECT_EQ(update.pubkey, key_.public_base64());
  // A check asks for the manifest alone; the archive waits for install.
  ASSERT_EQ(http_.sent().size(), 1u);
  EXPECT_EQ(http_.sent()[0].method, "GET");
  EXPECT_EQ(http_.sent()[0].url, endpoint);
  EXPECT_EQ(http_.sent()[0].total_timeout, std::chrono::seconds(30));
}

TEST_F(LinuxUpdateInstallerTest, OffersNothingThatIsNotStrictlyNewer) {
  // Build metadata has no rank, so 1.0.1+rebuilt equals the running 1.0.1, and 1.0.1-rc.9 ranks
  // below it. Having nothing newer is a successful check with an empty value, not an error.
  for (const char* version : {"1.0.1", "1.0.1+rebuilt", "1.0.1-rc.9", "1.0.0", "0.9.9"}) {
    http_.answer(endpoint, 200, manifest(version, "s"));
    auto found = installer_.check(request());
    ASSERT_TRUE(found.ok()) << version << ": " << found.error();
    EXPECT_FALSE(found->has_value()) << version;
  }
  // A pre-release is offered when it ranks above the running version: patch 2 beats patch 1 before
  // the rc part matters. The signature "s" shows that a check passes the signature on without
  // verifying it.
  http_.answer(endpoint, 200, manifest("1.0.2-rc.1", "s"));
  auto pre_release = installer_.check(request());
  ASSERT_TRUE(pre_release.ok() && pre_release->has_value());
  EXPECT_EQ((*pre_release)->version, "1.0.2-rc.1");
}

TEST_F(LinuxUpdateInstallerTest, ACheckFailsWithoutAReadableManifestOverHttps) {
  // A good manifest waits at the plain address, so the scheme is the one reason left to refuse.
  http_.answer("http://updates.example/updates/latest.json", 200, manifest("1.0.2", "s"));
  auto plain = request();
  plain.endpoint = "http://updates.example/updates/latest.json";
  EXPECT_FALSE(installer_.check(plain).ok()) << "plain http";
  EXPECT_TRUE(http_.sent().empty()) << "nothing is sent to a plain http endpoint";

  // The 500 answer carries a good manifest, so its status alone must fail the check. The last two
  // are well-formed JSON with a version of two parts and an archive that isn't on https.
  const std::vector<std::pair<long, std::string>> answers = {
      {404, ""},
      {500, manifest("1.0.2", "s")},
      {200, "{}"},
      {200, manifest("1.0", "s")},
      {200, manifest("1.0.2", "s", "http://updates.example/a.tar.gz")},
  };
  for (const auto& [status, body] : answers) {
    http_.answer(endpoint, status, body);
    EXPECT_FALSE(installer_.check(request()).ok()) << status << " " << body;
  }
}

TEST_F(LinuxUpdateInstallerTest, InstallsAGenuineArchive) {
  publish(program_);
  auto installed = installer_.install(offered());
  ASSERT_TRUE(installed.ok()) << installed.error();
  EXPECT_EQ(installed_.current_target(), "versions/1.0.2");
  EXPECT_EQ(installed_.current_program(), "program 1.0.2");
  // The old version's folder stays beside the new one. The listing includes hidden names, so a
  // staging folder left behind would show up here.
  EXPECT_EQ(installed_.versions(), (std::vector<std::string>{"1.0.1", "1.0.2"}));
}

TEST_F(LinuxUpdateInstallerTest, RefusesAnArchiveNotSignedForThisVersionByTheKey) {
  TestKey other;
  struct Case {
    std::string why;
    std::string served;  // what the archive address answers
    std::string signature;
  };
  const std::vector<Case> cases = {
      {"a tampered archive", program_ + "x", key_.sign(program_, "quillmar 1.0.2")},
      {"signed for another version", program_, key_.sign(program_, "quillmar 1.0.3")},
      {"signed with another key", program_, other.sign(program_, "quillmar 1.0.2")},
      // Unpacking it would write outside the folder: it must never be read that far.
      {"an unsigned escaping archive", tar_gz({file("../../escaped", "x")}),
       key_.sign(program_, "quillmar 1.0.2")},
  };
  for (const auto& c : cases) {
    // The manifest offers 1.0.2 in each case and the check succeeds, so the refusal has to come
    // from install.
    http_.answer(archive_url, 200, c.served);
    http_.answer(endpoint, 200, manifest("1.0.2", c.signature));
    EXPECT_FALSE(installer_.install(offered()).ok()) << c.why;
    expect_untouched();
    // From a folder directly inside versions/, "../../escaped" would land in the layout's root.
    EXPECT_FALSE(fs::exists(installed_.layout.root / "escaped")) << c.why;
  }
}

TEST_F(LinuxUpdateInstallerTest, RefusesAnInstallThatCannotBeFetched) {
  publish(program_);
  auto update = offered();
  // Replaces the archive's answer after the check, so the offer is good and only the download
  // fails.
  http_.answer(archive_url, 503, "");
  EXPECT_FALSE(installer_.install(update).ok());
  expect_untouched();
}

TEST_F(LinuxUpdateInstallerTest, RefusesAnUpdateThatIsNotNewer) {
  auto archive = tar_gz({file("quillmar", "program 1.0.1", 0755)});
  http_.answer(archive_url, 200, archive);
  // Built by hand, since a check doesn't offer the running version again. Its signature is genuine
  // for 1.0.1, which leaves the version as the reason to refuse, and no request goes out before
  // that.
  desktop::AvailableUpdate same{"1.0.1", archive_url, key_.sign(archive, "quillmar 1.0.1"),
                                key_.public_base64(), std::chrono::seconds(30)};
  EXPECT_FALSE(installer_.install(same).ok());
  EXPECT_TRUE(http_.sent().empty());
  expect_untouched();
}

TEST(LinuxUpdateInstallerOutsideTheLayout, ChecksButNeverInstalls) {
  TestKey key;
  ScriptedHttp http;
  // Without a layout there is no `current` to switch, so a check still reports the update but
  // install fails with a fixed text.
  LinuxUpdateInstaller installer{http, "1.0.1", std::nullopt};
  auto archive = tar_gz({file("quillmar", "program 1.0.2", 0755)});
  http.answer(archive_url, 200, archive);
  http.answer(endpoint, 200, manifest("1.0.2", key.sign(archive, "quillmar 1.0.2")));
  auto found = installer.check({endpoint, key.public_base64(), std::chrono::seconds(30)});
  ASSERT_TRUE(found.ok() && found->has_value());
  auto installed = installer.install(**found);
  ASSERT_FALSE(installed.ok());
  EXPECT_EQ(installed.error(), not_installed_text);
  // The one request is the check's own.
  EXPECT_EQ(http.sent().size(), 1u) << "no archive is downloaded";
}

}  // namespace
}  // namespace quillmar::update
