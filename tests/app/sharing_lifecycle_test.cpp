// Chat sharing's life in the program: started off by the start-up hook with its delivery
// thread, stopped by the exit event, and nothing to stop before the hook registered it.
#include <gtest/gtest.h>

#include <mutex>

#include "app/run.h"
#include "share/sharing.h"
#include "test_app.h"

namespace quillmar {
namespace {

// Command arguments kept as JSON text and parsed at each call.
const char* link_args = R"({"link":"https://discord.com/api/webhooks/1/tok"})";
const char* roll_args =
    R"({"roll":{"label":"","expression":"1d20","mode":"normal","values":[20]}})";

// The lock is held for the whole copy, so the four fields belong to the same moment and can be
// checked afterwards without it. Only these four are filled in; the rest of the returned data
// keeps its defaults.
share::ShareData copy_of(share::ShareState& state) {
  std::lock_guard lock(state.chat_mutex);
  share::ShareData data;
  data.sharing_enabled = state.data.sharing_enabled;
  data.shutdown = state.data.shutdown;
  data.delivery_thread_running = state.data.delivery_thread_running;
  data.generation = state.data.generation;
  return data;
}

TEST(SharingLifecycle, StartsOffWithItsDeliveryThread) {
  auto app = testing::TestApp::started();
  auto data = copy_of(share::sharing_state(app.desktop()));
  EXPECT_FALSE(data.sharing_enabled);
  EXPECT_FALSE(data.shutdown);
  EXPECT_TRUE(data.delivery_thread_running);
  EXPECT_EQ(data.generation, 0u);
}

TEST(SharingLifecycle, TheExitEventStopsTheDeliveryThread) {
  auto app = testing::TestApp::started();
  ASSERT_EQ(app.answer("save_discord_webhook", nlohmann::json::parse(link_args)), "null");
  ASSERT_EQ(app.answer("set_sharing", {{"on", true}}), "true");
  ASSERT_EQ(app.answer("share_roll", nlohmann::json::parse(roll_args)), "\"posted\"");

  ASSERT_EQ(app.answer("quit_app"), "null");
  // The state is read only after the exit has been finished, since the quit command's answer alone
  // doesn't show that sharing has stopped.
  app->finish_exit();
  auto data = copy_of(share::sharing_state(app.desktop()));
  EXPECT_TRUE(data.shutdown);
  EXPECT_FALSE(data.sharing_enabled);
  EXPECT_EQ(app.answer("share_roll", nlohmann::json::parse(roll_args)), "\"off\"");
  // Switching sharing on after the exit still answers "true", but the roll that follows must stay
  // "off". The count of one sent request confirms that only the roll from before the exit went
  // out.
  EXPECT_EQ(app.answer("set_sharing", {{"on", true}}), "true");
  EXPECT_EQ(app.answer("share_roll", nlohmann::json::parse(roll_args)), "\"off\"");
  EXPECT_EQ(app->fake_http().sent().size(), 1u);
}

// app::run is not called here, so no setup hook has registered sharing. The exit event must cope
// with that, and try_state answers null where state would end the process.
TEST(SharingLifecycle, AnExitBeforeTheHookRegisteredSharingDoesNothing) {
  testing::FakeDesktop desktop;
  app::handle_run_event(desktop, {desktop::RunEvent::Kind::Exit, {}});
  EXPECT_EQ(desktop.try_state<share::Sharing>(), nullptr);
}

}  // namespace
}  // namespace quillmar
