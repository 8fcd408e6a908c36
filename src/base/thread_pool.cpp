/*
 * Runs submitted tasks on worker threads, which take them in queue order; one mutex guards the
 * shared state and is released while a task runs.
 */
#include "base/thread_pool.h"

#include <utility>

namespace quillmar {

ThreadPool::ThreadPool(std::size_t max_threads) : max_threads_(max_threads) {}

ThreadPool::~ThreadPool() {
  std::vector<std::thread> workers;
  {
    std::lock_guard lock(queue_mutex_);
    stopping_ = true;
    // Joining happens on a local list outside the lock, because workers need the mutex to finish.
    workers.swap(workers_);
  }
  queue_ready_.notify_all();
  for (auto& worker : workers) worker.join();
}

void ThreadPool::submit(std::function<void()> task) {
  {
    std::lock_guard lock(queue_mutex_);
    queue_.push_back(std::move(task));
    // With one idle worker and two queued tasks, another thread starts.
    if (idle_ < queue_.size() && workers_.size() < max_threads_) {
      workers_.emplace_back([this] { work(); });
    }
  }
  queue_ready_.notify_one();
}

void ThreadPool::work() {
  std::unique_lock lock(queue_mutex_);
  for (;;) {
    ++idle_;
    queue_ready_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
    --idle_;
    if (queue_.empty()) return;  // stopping and drained
    auto task = std::move(queue_.front());
    queue_.pop_front();
    lock.unlock();
    task();
    lock.lock();
  }
}

}  // namespace quillmar
