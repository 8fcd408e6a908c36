// Doubles for the chat-sharing tests: a transport whose posts wait until the test lets them
// go, and a link store in memory whose next read can be held the same way. Both let a test
// stop the delivery thread at a known step without sleeping.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "share/chat_transport.h"
#include "share/webhook_link_store.h"
#include "share/webhook_url.h"

namespace quillmar::share::testing {

inline constexpr WebhookHosts hosts{"discord.com", "discordapp.com"};
inline const std::string valid_link = "https://discord.com/api/webhooks/123/tok_EN-9";

// A gate that holds callers until it is opened for them, one by one or all at once.
class Gate {
 public:
  // Blocks the caller while it is closed to it; returns the caller's number (0, 1, ...).
  std::size_t pass() {
    std::unique_lock lock(mutex_);
    std::size_t number = arrived_++;
    changed_.notify_all();
    changed_.wait(lock, [&] { return open_all_ || number < opened_; });
    return number;
  }
  void open(std::size_t count = 1) {
    std::lock_guard lock(mutex_);
    opened_ += count;
    changed_.notify_all();
  }
  // Callers from now on wait again.
  void close() {
    std::lock_guard lock(mutex_);
    open_all_ = false;
    opened_ = arrived_;
  }
  void open_all() {
    std::lock_guard lock(mutex_);
    open_all_ = true;
    changed_.notify_all();
  }
  // Returns once `count` callers have arrived (held or through).
  void wait_for_arrivals(std::size_t count) {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return arrived_ >= count; });
  }
  std::size_t arrivals() {
    std::lock_guard lock(mutex_);
    return arrived_;
  }

 private:
  std::mutex mutex_;  // guards the counts below
  std::condition_variable changed_;
  std::size_t arrived_ = 0;
  std::size_t opened_ = 0;
  bool open_all_ = false;
};

// Each post is recorded, then waits at the gate (unless `hold` is off), then gets the next
// scripted answer or 204.
class HeldTransport final : public ChatTransport {
 public:
  explicit HeldTransport(bool hold = true) {
    if (!hold) gate.open_all();
  }
  Result<PostResponse> post(const std::string& url, const ChatMessage& message) override {
    if (probe) probe();
    {
      std::lock_guard lock(mutex_);
      posts_.push_back({url, message.content, message.flags});
    }
    gate.pass();
    std::lock_guard lock(mutex_);
    if (script_.empty()) return PostResponse{204, std::nullopt};
    auto next = std::move(script_.front());
    script_.erase(script_.begin());
    return next;
  }
  void answer_next(Result<PostResponse> answer) {
    std::lock_guard lock(mutex_);
    script_.push_back(std::move(answer));
  }
  struct Post {
    std::string url;
    std::string content;
    std::uint32_t flags;
  };
  std::vector<Post> posts() {
    std::lock_guard lock(mutex_);
    return posts_;
  }

  Gate gate;
  std::function<void()> probe;  // called at every post, before anything else; set before use

 private:
  std::mutex mutex_;  // guards posts_ and script_
  std::vector<Post> posts_;
  std::vector<Result<PostResponse>> script_;
};

class MemoryLinkStore final : public WebhookLinkStore {
 public:
  explicit MemoryLinkStore(std::optional<std::string> link = valid_link) : link_(std::move(link)) {
    read_gate.open_all();
  }
  Result<std::optional<std::string>, LinkStoreFailed> read_link() override {
    if (probe) probe();
    read_gate.pass();
    std::lock_guard lock(mutex_);
    if (fail_) return LinkStoreFailed{};
    return link_;
  }
  bool save_link(const std::string& link) override {
    if (probe) probe();
    std::lock_guard lock(mutex_);
    if (fail_) return false;
    link_ = link;
    return true;
  }
  bool remove_link() override {
    if (probe) probe();
    std::lock_guard lock(mutex_);
    if (fail_) return false;
    link_.reset();
    return true;
  }
  void set_failing(bool fail) {
    std::lock_guard lock(mutex_);
    fail_ = fail;
  }
  // Reads wait at `read_gate` from now on, until the test opens it for them.
  void hold_reads() { read_gate.close(); }

  Gate read_gate;
  std::function<void()> probe;  // called at every call, before anything else; set before use

 private:
  std::mutex mutex_;  // guards link_ and fail_
  std::optional<std::string> link_;
  bool fail_ = false;
};

}  // namespace quillmar::share::testing
