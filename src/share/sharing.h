// Chat sharing as the state registry holds it: the shared state and the delivery thread.
#pragma once

#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

#include "desktop/app.h"
#include "share/chat_transport.h"
#include "share/share_state.h"
#include "share/webhook_link_store.h"
#include "share/webhook_url.h"

namespace quillmar::share {

class Sharing {
 public:
  static constexpr std::string_view state_name = "quillmar_lib::share::Sharing";

  // `worker` is none when the system refused the delivery thread.
  Sharing(std::shared_ptr<ShareState> shared, std::optional<std::thread> worker);
  // Stops the delivery thread and waits for it (a post on its way completes first).
  ~Sharing();
  Sharing(const Sharing&) = delete;
  Sharing& operator=(const Sharing&) = delete;

  const std::shared_ptr<ShareState> shared;

 private:
  std::mutex worker_mutex_;  // guards worker_; taken alone, by the destructor only
  std::optional<std::thread> worker_;
};

// Creates the state with sharing off and `display_name`, starts the delivery thread and
// registers Sharing, also without a thread. The clock is the app's.
void start_sharing(desktop::App& app, std::shared_ptr<WebhookLinkStore> secrets,
                   std::shared_ptr<ChatTransport> transport, WebhookHosts hosts,
                   std::string display_name);

// The registered state; a chat command before start-up registered it is a broken invariant.
ShareState& sharing_state(desktop::App& app);
std::shared_ptr<ShareState> shared_sharing_state(desktop::App& app);

}  // namespace quillmar::share
