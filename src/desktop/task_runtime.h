// Work off the main thread: tasks for asynchronous commands and a pool for blocking work.
#pragma once

#include <functional>

namespace quillmar::desktop {

class TaskRuntime {
 public:
  virtual ~TaskRuntime() = default;
  virtual void spawn(std::function<void()> task) = 0;
  virtual void spawn_blocking(std::function<void()> task) = 0;
};

}  // namespace quillmar::desktop
