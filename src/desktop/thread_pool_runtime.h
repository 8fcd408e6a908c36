// The task runtime: a pool for asynchronous commands and a larger one for blocking work.
#pragma once

#include <functional>
#include <utility>

#include "base/thread_pool.h"
#include "desktop/task_runtime.h"

namespace quillmar::desktop {

class ThreadPoolRuntime final : public TaskRuntime {
 public:
  ThreadPoolRuntime() : tasks_(4), blocking_(32) {}
  void spawn(std::function<void()> task) override { tasks_.submit(std::move(task)); }
  void spawn_blocking(std::function<void()> task) override { blocking_.submit(std::move(task)); }

 private:
  ThreadPool tasks_;
  ThreadPool blocking_;
};

}  // namespace quillmar::desktop
