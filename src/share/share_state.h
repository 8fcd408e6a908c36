// The state that the chat commands and the delivery thread share: the display name, the rate
// window, the back-off, the queue of posts and the sharing switch, behind the chat state lock.
// Nothing here is persisted: every start begins with sharing off.
//
// Lock order: the chat state lock is a leaf. It is never held together with PersistLock or any
// other lock of the program, and never across a keychain call, a settings file access or a post.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <future>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "desktop/clock.h"
#include "share/chat_transport.h"
#include "share/share_outcome.h"
#include "share/webhook_link_store.h"
#include "share/webhook_url.h"

namespace quillmar::share {

inline constexpr std::size_t longest_share_queue = 5;

// One post waiting for the delivery thread. Dropping it unanswered closes the reply channel,
// which the waiting share reads as "off".
struct ShareJob {
  std::promise<ShareOutcome> reply;
  ChatMessage message;
  desktop::Instant enqueued_at{};  // read before the lock was taken
  std::uint64_t generation = 0;    // the state's generation when queued
};

// Guarded by ShareState::chat_mutex.
struct ShareData {
  std::string display_name;                  // empty for none
  std::deque<desktop::Instant> rate_window;  // accepted posts of the last ten seconds, oldest first
  std::optional<desktop::Instant> cooldown_until;  // replaced, never cleared
  std::deque<ShareJob> queue;                      // first in, first out; at most five
  std::uint64_t generation = 0;                    // moves on every switch-off, wrapping
  bool sharing_enabled = false;
  bool shutdown = false;                 // set once, at exit
  bool delivery_thread_running = false;  // false when the thread could not be started
};

class ShareState {
 public:
  // `clock` must outlive the state; the store and the transport are shared.
  ShareState(std::shared_ptr<WebhookLinkStore> secrets, std::shared_ptr<ChatTransport> transport,
             desktop::Clock& clock, WebhookHosts hosts, std::string display_name);

  // Fixed after creation; used without the lock.
  const std::shared_ptr<WebhookLinkStore> secrets;
  const std::shared_ptr<ChatTransport> transport;
  const WebhookHosts hosts;
  desktop::Instant now() { return clock_.monotonic_now(); }

  std::mutex chat_mutex;               // the chat state lock: guards data
  std::condition_variable job_queued;  // waited on by the delivery thread, with chat_mutex
  ShareData data;

 private:
  desktop::Clock& clock_;
};

// The saved link as the link check returns it (trimmed); none when nothing is saved, the read
// failed or the link is not valid. Call without the chat state lock: it asks the keychain.
std::optional<std::string> read_saved_webhook(ShareState& state);

// Switches sharing off and answers every queued post "off"; the rate window and the back-off
// stay. The caller holds the chat state lock.
void disable_sharing_and_flush(ShareData& data);

}  // namespace quillmar::share
