/*
 * Ties the delivery thread's life to the registered Sharing object. start_sharing builds the
 * state, starts the thread on it and hands both to the app; the destructor signals the stop first
 * and joins afterwards, since a join without the signal would not end.
 */
#include "share/sharing.h"

#include <utility>

#include "share/share_worker.h"

namespace quillmar::share {

Sharing::Sharing(std::shared_ptr<ShareState> shared, std::optional<std::thread> worker)
    : shared(std::move(shared)), worker_(std::move(worker)) {}

Sharing::~Sharing() {
  stop_share_worker(*shared);
  std::optional<std::thread> worker;
  {
    std::lock_guard lock(worker_mutex_);
    worker = std::move(worker_);
    // Moving out of an optional leaves it holding an emptied thread, so the reset is what makes it
    // none.
    worker_.reset();
  }
  // Joined after worker_mutex_ is released, so the lock is not held while a post completes.
  if (worker && worker->joinable()) worker->join();
}

void start_sharing(desktop::App& app, std::shared_ptr<WebhookLinkStore> secrets,
                   std::shared_ptr<ChatTransport> transport, WebhookHosts hosts,
                   std::string display_name) {
  auto state = std::make_shared<ShareState>(std::move(secrets), std::move(transport), app.clock(),
                                            hosts, std::move(display_name));
  auto worker = start_share_worker(state);
  app.manage<Sharing>(std::move(state), std::move(worker));
}

ShareState& sharing_state(desktop::App& app) { return *app.state<Sharing>().shared; }

std::shared_ptr<ShareState> shared_sharing_state(desktop::App& app) {
  return app.state<Sharing>().shared;
}

}  // namespace quillmar::share
