// A value behind its own mutex; the only way to reach it is to lock it.
#pragma once

#include <mutex>
#include <optional>
#include <utility>

namespace quillmar {

template <class T>
class Guarded {
 public:
  class Locked {
   public:
    Locked(std::mutex& mutex, T& value) : lock_(mutex), value_(&value) {}
    Locked(std::unique_lock<std::mutex> held, T& value) : lock_(std::move(held)), value_(&value) {}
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
  // None when another thread holds the lock (never call it while holding it yourself).
  std::optional<Locked> try_lock() {
    std::unique_lock<std::mutex> attempt(mutex_, std::try_to_lock);
    if (!attempt.owns_lock()) return std::nullopt;
    return Locked(std::move(attempt), value_);
  }

 private:
  std::mutex mutex_;  // guards value_
  T value_;
};

}  // namespace quillmar
