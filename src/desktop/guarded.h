// A value behind its own mutex; the only way to reach it is to lock it.
#pragma once

#include <mutex>
#include <utility>

namespace quillmar::desktop {

template <class T>
class Guarded {
 public:
  class Locked {
   public:
    Locked(std::mutex& mutex, T& value) : lock_(mutex), value_(&value) {}
    T& operator*() { return *value_; }
    T* operator->() { return value_; }
    void unlock() { lock_.unlock(); }

   private:
    std::unique_lock<std::mutex> lock_;
    T* value_;
  };

  Guarded() = default;
  explicit Guarded(T value) : value_(std::move(value)) {}

  Locked lock() { return Locked(mutex_, value_); }

 private:
  std::mutex mutex_;  // guards value_
  T value_;
};

}  // namespace quillmar::desktop
