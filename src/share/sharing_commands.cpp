/*
 * Answers the settings page's sharing commands on a ShareState that the delivery thread uses too.
 * Sharing switch, queue and display name are touched under chat_mutex, while the link lookups, the
 * link store, the settings file and the test post are used outside it. Commands that change the
 * link switch sharing off before they touch the store. Failures come back as short error words or
 * as a TestOutcome.
 */
#include "share/sharing_commands.h"

#include <mutex>
#include <optional>
#include <utility>

#include <nlohmann/json.hpp>

#include "persist/settings_update.h"
#include "share/chat/display_name.h"
#include "share/deliver_chat_message.h"
#include "share/post_rate.h"

namespace quillmar::share {

namespace {

using desktop::Reply;

Reply error_reply(std::string_view text) { return Reply::error(std::string(text)); }

// Takes chat_mutex for the flush and gives it back on return, so the store calls that follow run
// without it.
void switch_off(ShareState& state) {
  std::lock_guard lock(state.chat_mutex);
  disable_sharing_and_flush(state.data);
}

}  // namespace

Reply discord_status(ShareState& state) {
  bool saved = read_saved_webhook(state).has_value();
  bool sharing = false;
  std::string name;
  {
    std::lock_guard lock(state.chat_mutex);
    // The link can have gone or become invalid since sharing was switched on; asking for the
    // status then also switches it off and flushes the queue.
    if (!saved && state.data.sharing_enabled) disable_sharing_and_flush(state.data);
    sharing = state.data.sharing_enabled;
    name = state.data.display_name;
  }
  nlohmann::ordered_json status{{"saved", saved}, {"sharing", sharing}, {"name", name}};
  // With the replace handler a name that is not valid UTF-8 gets replacement characters; the
  // default handler would throw.
  return Reply::json(status.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace));
}

Reply save_discord_webhook(ShareState& state, const std::string& link) {
  auto valid = validate_webhook_url(link, state.hosts);
  // An invalid link ends here, before sharing or the saved link is touched.
  if (!valid) return error_reply(invalid_text);
  // Whether or not the link changes, and whether or not it can be stored.
  switch_off(state);
  if (!state.secrets->save_link(*valid)) return error_reply(store_failed_text);
  return Reply::null();
}

Reply remove_discord_webhook(ShareState& state) {
  switch_off(state);
  if (!state.secrets->remove_link()) return error_reply(store_failed_text);
  return Reply::null();
}

Reply set_sharing(ShareState& state, bool on) {
  // Switching off skips the lookup. Asking for on without a valid link leaves `valid` false as
  // well, so it takes the same flushing branch and replies false.
  bool valid = on && read_saved_webhook(state).has_value();
  bool now_on = false;
  {
    std::lock_guard lock(state.chat_mutex);
    if (valid) {
      state.data.sharing_enabled = true;
    } else {
      disable_sharing_and_flush(state.data);
    }
    now_on = state.data.sharing_enabled;
  }
  return Reply::json(now_on ? "true" : "false");
}

Reply save_discord_name(desktop::App& app, ShareState& state, const std::string& name) {
  auto cleaned = clean_display_name(name);
  if (!cleaned) return error_reply(invalid_text);
  // PersistLock is held inside update_settings only; the chat state lock comes after it.
  auto written = persist::update_settings(app, [&](persist::Settings& settings) {
    // A name that is empty after cleaning clears the setting; the memory copy becomes the empty
    // string.
    if (cleaned->empty()) {
      settings.discord_name.reset();
    } else {
      settings.discord_name = *cleaned;
    }
  });
  // Returning before the memory copy changes keeps it in step with the file when the write fails.
  if (!written) return error_reply(store_failed_text);
  {
    std::lock_guard lock(state.chat_mutex);
    state.data.display_name = *cleaned;
  }
  return Reply::json(nlohmann::json(*cleaned).dump());
}

TestOutcome post_test_message(ShareState& state) {
  auto link = read_saved_webhook(state);
  if (!link) return TestOutcome::NoWebhook;
  auto now = state.now();
  {
    std::lock_guard lock(state.chat_mutex);
    // Only the rate decision needs the lock; it is released before the post, so a slow network
    // does not hold up other users of the state.
    if (check_post_rate(state.data, now) != RateDecision::Accepted) {
      return TestOutcome::TooSoon;
    }
  }
  auto result = deliver_chat_message(
      state, *link, ChatMessage{std::string(test_message_text), suppress_embeds_flag});
  // TooSoon stands both for the local rate limit above and for a rate limit met during delivery.
  switch (result.kind) {
    case DeliveryResult::Kind::Sent: return TestOutcome::Sent;
    case DeliveryResult::Kind::Rejected: return TestOutcome::Gone;
    case DeliveryResult::Kind::RateLimited: return TestOutcome::TooSoon;
    case DeliveryResult::Kind::Failed: return TestOutcome::Failed;
  }
  return TestOutcome::Failed;
}

void send_discord_test(desktop::TaskRuntime& tasks, std::shared_ptr<ShareState> state,
                       std::function<void(TestOutcome)> answer) {
  // The task owns its reference to the state, which therefore lives until the answer is given.
  // `answer` runs on the pool's thread, not the caller's.
  tasks.spawn_blocking([state = std::move(state), answer = std::move(answer)] {
    answer(post_test_message(*state));
  });
}

}  // namespace quillmar::share
