/*
 * Runs the program's start-up against a fake desktop and checks what the shell was told: the order
 * of the wiring calls, the compiled window and policy settings, and the data directory taken from
 * the environment. TestApp::started gives an application whose setup hook has already run, while
 * the data directory cases call app::run themselves because the variables must be set first. The
 * fake records calls and emitted events in order, and the tests compare those records with exact
 * lists. The last test covers the state registry, where looking up an unregistered type ends the
 * process.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>

#include "app/run.h"
#include "build_settings.h"
#include "links/request/links_state.h"
#include "temp_home.h"
#include "test_app.h"

namespace quillmar {
namespace {

TEST(Startup, WiresTheShellInOrderThenRunsTheHookOnce) {
  auto app = testing::TestApp::started();
  auto calls = app->calls();
  // Only the first 13 calls are compared, so later start-up calls can change freely. Within them
  // the order counts: the handlers and the setup hook are set before "build" and "run", and the
  // popover is created after both.
  std::vector<std::string> head(calls.begin(), calls.begin() + 13);
  EXPECT_EQ(head, (std::vector<std::string>{
                      "add_single_instance", "add_global_shortcuts", "add_clipboard", "add_opener",
                      "add_updater " + app->context().updater_pubkey, "set_window_event_handler",
                      "set_command_handler", "set_page_service_handler", "set_setup_hook", "build",
                      "run", "create_window popover", "set_accessory_policy"}));
  // Links must already be marked ready by the time start-up is over.
  EXPECT_TRUE(app->state<links::Links>().lock()->ready);
  // Not shown outside performance mode.
  EXPECT_FALSE(*app->popover()->is_visible());
}

TEST(Startup, ContextIsTheCompiledConfiguration) {
  auto app = testing::TestApp::started();
  const auto& context = app->context();
  EXPECT_EQ(context.version, "1.0.1");
  EXPECT_EQ(context.window.label, "popover");
  EXPECT_EQ(context.window.width, 414);
  EXPECT_EQ(context.window.height, 480);
  EXPECT_FALSE(context.window.visible);
  EXPECT_FALSE(context.window.decorations);
  EXPECT_TRUE(context.window.always_on_top);
  EXPECT_TRUE(context.window.skip_taskbar);
  EXPECT_FALSE(context.window.resizable);
  EXPECT_TRUE(context.window.transparent);
  // frame-ancestors is left out: the policy travels in a <meta> tag, where it does nothing.
  EXPECT_EQ(context.content_security_policy,
            "default-src 'self'; script-src 'self'; style-src 'self' 'unsafe-inline'; "
            "img-src 'self' data:; connect-src ipc: 'self'; worker-src 'none'; "
            "object-src 'none'; base-uri 'none'; form-action 'none'");
  ASSERT_EQ(context.opener_allowed_prefixes.size(), 2u);
  for (const auto& prefix : context.opener_allowed_prefixes) {
    // rfind with position 0 tests only the start of the text, so this reads as "starts with". The
    // closing slash checked next ends the host name; without it a prefix would also match longer
    // host names that begin the same way.
    EXPECT_EQ(prefix.rfind("https://", 0), 0u);
    EXPECT_EQ(prefix.back(), '/');
  }
}

// The page's storage goes where the settings go, or nowhere when they have no directory.
TEST(Startup, HandsTheShellTheSettingsDataDirectory) {
  testing::TempHome home;  // restores HOME and XDG_DATA_HOME afterwards
  const std::string id(build::identifier);
  struct Case {
    const char* label;
    std::optional<std::string> home;
    std::optional<std::string> data_home;
    std::optional<std::filesystem::path> expected;
  };
  // The second case sets both variables and expects the data home to win. A relative HOME gives no
  // directory at all, just like a missing one, so nothing lands relative to the working directory.
  const std::vector<Case> cases{
      {"home", home.path().string(), std::nullopt, home.path() / ".local/share" / id},
      {"data home", home.path().string(), (home.path() / "data").string(),
       home.path() / "data" / id},
      {"relative home", "somewhere", std::nullopt, std::nullopt},
      {"no home", std::nullopt, std::nullopt, std::nullopt},
  };
  // An absent value unsets the variable instead of setting it to empty text, so "no home" really
  // means that HOME does not exist.
  auto put = [](const char* name, const std::optional<std::string>& value) {
    if (value) {
      setenv(name, value->c_str(), 1);
    } else {
      unsetenv(name);
    }
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    put("HOME", c.home);
    put("XDG_DATA_HOME", c.data_home);
    // Each case starts a new desktop after the variables are in place, so the directory comes from
    // this case's environment.
    testing::FakeDesktop desktop;
    app::run(desktop);
    EXPECT_EQ(desktop.context().data_dir, c.expected);
  }
}

TEST(Startup, SecondLaunchWithoutLinkShowsThePopover) {
  auto app = testing::TestApp::started();
  // The argument list holds only the program's name, so there is no link to handle and showing the
  // popover is all that is left to do.
  app->second_launch({"quillmar"});
  EXPECT_TRUE(*app->popover()->is_visible());
  // The first is the start-up's main shortcut registration.
  EXPECT_EQ(app->emitted(), (std::vector<std::string>{"favorite-shortcuts-unavailable []",
                                                      "popover-visibility true"}));
}

// Never registered with any desktop. The lookup takes the text for its message from state_name.
struct NeverManaged {
  static constexpr std::string_view state_name = "quillmar_lib::tests::NeverManaged";
};

// EXPECT_DEATH runs the lookup in a child process, so the desktop is still usable for the
// try_state check after it. The expected message is a regular expression, hence the escaped
// parentheses.
TEST(StateRegistry, UnregisteredLookupEndsTheProcessNamingTheType) {
  testing::FakeDesktop desktop;
  EXPECT_DEATH(desktop.state<NeverManaged>(),
               "state\\(\\) called before manage\\(\\) for quillmar_lib::tests::NeverManaged");
  EXPECT_EQ(desktop.try_state<NeverManaged>(), nullptr);
}

}  // namespace
}  // namespace quillmar
