// The Qt main thread as other threads reach it: queued closures, and calls that wait for their
// result. Once the loop has stopped, nothing more is taken and waiting callers get an error.
#pragma once

#include <QObject>
#include <QThread>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>

#include "base/result.h"

namespace quillmar::desktop::qt {

inline constexpr const char* loop_stopped_text = "the event loop has stopped";

class MainThread {
 public:
  // `context` lives on the main thread for the whole run (the application object).
  explicit MainThread(QObject* context) : context_(context) {}

  bool is_current() const { return QThread::currentThread() == context_->thread(); }
  bool accepting() const { return accepting_.load(); }

  // Queues `fn` for the main thread; false when the loop no longer takes work.
  bool post(std::function<void()> fn) {
    if (!accepting_.load()) return false;
    return QMetaObject::invokeMethod(context_, std::move(fn), Qt::QueuedConnection);
  }

  // Runs `fn` on the main thread and hands back its result: directly when already there,
  // else queued while the caller waits.
  template <class T>
  Result<T> call(std::function<Result<T>()> fn) {
    if (is_current()) return fn();
    struct Pending {
      std::mutex result_mutex;  // guards result
      std::condition_variable done;
      std::optional<Result<T>> result;
    };
    auto pending = std::make_shared<Pending>();
    bool posted = post([pending, fn = std::move(fn)] {
      auto value = fn();
      std::lock_guard lock(pending->result_mutex);
      pending->result.emplace(std::move(value));
      pending->done.notify_all();
    });
    if (!posted) return error(loop_stopped_text);
    std::unique_lock lock(pending->result_mutex);
    // Woken by the answer; the short slices notice a loop that stopped before running it.
    while (!pending->result) {
      pending->done.wait_for(lock, std::chrono::milliseconds(20));
      if (!pending->result && !accepting_.load()) return error(loop_stopped_text);
    }
    return std::move(*pending->result);
  }

  Status call_status(std::function<Status()> fn) { return call<void>(std::move(fn)); }

  // The loop has ended: refuse further work.
  void stop() { accepting_.store(false); }

 private:
  QObject* context_;
  std::atomic<bool> accepting_{true};
};

}  // namespace quillmar::desktop::qt
