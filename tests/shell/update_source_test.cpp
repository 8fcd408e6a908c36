/*
 * Checks how updates are found and installed, with a fake in place of the platform's installer.
 * check() passes the configured endpoint, key and time limit to the installer and keeps the update
 * it reports; install() works only on that kept update, so a check has to come first. The last
 * test runs the update commands with no source at all.
 */
#include <gtest/gtest.h>

#include <memory>

#include "data_files.h"
#include "fake_desktop.h"
#include "fake_update_installer.h"
#include "persist/persist_lock.h"
#include "shell/updates/installer_update_source.h"
#include "shell/updates/update_check_due.h"
#include "shell/updates/update_commands.h"
#include "shell/updates/update_state.h"

namespace quillmar::shell::updates {
namespace {

using testing::FakeUpdateInstaller;

constexpr const char* endpoint = "https://updates.example/updates/latest.json";

// Key and override stay the same, so the tests differ only in the endpoint.
UpdaterConfig config_with(std::string endpoint_text) {
  return {std::move(endpoint_text), "the-public-key", std::nullopt};
}

TEST(InstallerUpdateSource, HandsTheInstallerTheEndpointTheKeyAndTheTimeLimit) {
  FakeUpdateInstaller installer;
  installer.answer_checks_available("1.0.2");
  InstallerUpdateSource source(installer, config_with(endpoint));
  auto outcome = source.check();
  EXPECT_EQ(outcome.kind, CheckOutcome::Kind::Available);
  EXPECT_EQ(outcome.version, "1.0.2");
  ASSERT_EQ(installer.checks().size(), 1u);
  EXPECT_EQ(installer.checks()[0].endpoint, endpoint);
  EXPECT_EQ(installer.checks()[0].pubkey, "the-public-key");
  EXPECT_EQ(installer.checks()[0].time_limit, std::chrono::seconds(30));
}

TEST(InstallerUpdateSource, AnEndpointThatIsNoUrlOrNotHttpsFails) {
  struct Case {
    const char* endpoint;
    // Text that does not parse as a URL fails inside the source. A well-formed URL with another
    // scheme is passed on, and the check fails there.
    bool reaches_installer;
  };
  const Case cases[] = {
      {"http://updates.example/updates/latest.json", true},  // the installer refuses it
      {"ftp://updates.example/latest.json", true},
      {"updates.example/updates/latest.json", false},
      {"https://", false},
      {"https:///latest.json", false},
      {"https://updates example/latest.json", false},
      {"1https://updates.example/", false},
      {"", false},
  };
  for (const auto& c : cases) {
    FakeUpdateInstaller installer;
    // The fake is ready to find and install an update, so a failure can only come from the
    // endpoint.
    installer.answer_checks_available("1.0.2");
    installer.answer_installs(true);
    InstallerUpdateSource source(installer, config_with(c.endpoint));
    EXPECT_EQ(source.check().kind, CheckOutcome::Kind::Failed) << c.endpoint;
    EXPECT_EQ(installer.checks().size(), c.reaches_installer ? 1u : 0u) << c.endpoint;
    // Nothing was cached, so there is nothing to install.
    EXPECT_FALSE(source.install()) << c.endpoint;
    EXPECT_TRUE(installer.installs().empty()) << c.endpoint;
  }
}

TEST(InstallerUpdateSource, InstallsWhatTheLastSuccessfulCheckFound) {
  FakeUpdateInstaller installer;
  installer.answer_installs(true);
  InstallerUpdateSource source(installer, config_with(endpoint));
  // No check yet: nothing to install, and the installer is not asked.
  EXPECT_FALSE(source.install());

  installer.answer_checks_available("1.0.2");
  (void)source.check();
  installer.answer_checks_available("1.0.3");
  (void)source.check();
  // A failed check keeps the update found before it.
  installer.answer_checks_failed();
  EXPECT_EQ(source.check().kind, CheckOutcome::Kind::Failed);
  EXPECT_TRUE(source.install());
  // 1.0.3 replaced 1.0.2 when it was found, and the failed check after it changed nothing.
  EXPECT_EQ(installer.installs(), std::vector<std::string>{"1.0.3"});

  // Finding nothing newer empties it.
  installer.answer_checks_up_to_date();
  EXPECT_EQ(source.check().kind, CheckOutcome::Kind::UpToDate);
  EXPECT_FALSE(source.install());
  // Still the one install from before: the installer was not asked again.
  EXPECT_EQ(installer.installs().size(), 1u);

  // The installer's own failure is the install's.
  installer.answer_checks_available("1.0.4");
  (void)source.check();
  installer.answer_installs(false);
  EXPECT_FALSE(source.install());
}

TEST(UpdateCommands, WithoutASourceNothingIsDueCheckedOrInstalled) {
  testing::DataDir dir;
  testing::FakeDesktop desktop;
  desktop.manage<persist::PersistLock>();
  // The state is there but its source is null, so each call below has to give its own answer for
  // that: false, "not_supported", "failed" and "no_update_installed".
  desktop.manage<UpdateState>(nullptr);

  EXPECT_FALSE(update_check_due(desktop));
  EXPECT_EQ(check_for_update(desktop), R"({"kind":"not_supported"})");
  EXPECT_EQ(install_update(desktop), "failed");
  EXPECT_EQ(restart_for_update(desktop).data, "no_update_installed");
  // Not even a data directory was made.
  EXPECT_FALSE(std::filesystem::exists(dir.path()));
}

}  // namespace
}  // namespace quillmar::shell::updates
