// Shared state objects by type, registered once and kept for the whole run.
// Every state type names itself with `static constexpr std::string_view state_name`.
#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <utility>

#include "base/fatal.h"

namespace quillmar {

template <class T>
concept NamedState = requires {
  { T::state_name } -> std::convertible_to<std::string_view>;
};

class StateRegistry {
 public:
  template <NamedState T, class... Args>
  T& manage(Args&&... args) {
    auto value = std::make_shared<T>(std::forward<Args>(args)...);
    std::lock_guard lock(entries_mutex_);
    auto [it, inserted] = entries_.try_emplace(std::type_index(typeid(T)), value);
    if (!inserted) fatal(std::string("state already managed for ") + std::string(T::state_name));
    return *value;
  }

  template <NamedState T>
  T& state() {
    if (T* found = try_state<T>()) return *found;
    fatal(std::string("state() called before manage() for ") + std::string(T::state_name));
  }

  template <NamedState T>
  T* try_state() {
    std::lock_guard lock(entries_mutex_);
    auto it = entries_.find(std::type_index(typeid(T)));
    return it == entries_.end() ? nullptr : static_cast<T*>(it->second.get());
  }

 private:
  std::mutex entries_mutex_;  // guards entries_ (not the states themselves)
  std::unordered_map<std::type_index, std::shared_ptr<void>> entries_;
};

}  // namespace quillmar
