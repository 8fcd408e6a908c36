// The process-wide lock of the persisted files; it guards no data of its own.
// Lock order: PersistLock first; while holding it only save_favorites takes further locks.
#pragma once

#include <mutex>
#include <string_view>

#include "desktop/app.h"

namespace quillmar::persist {

struct PersistLock {
  static constexpr std::string_view state_name = "quillmar_lib::persist::PersistLock";
  std::mutex mutex;  // held across every load and read-modify-write of the data files
};

// Held for one whole load or read-modify-write, never across a network or interface wait.
// A holder that fails leaves it usable: the lock goes with the returned guard.
inline std::unique_lock<std::mutex> hold_persist_lock(desktop::App& app) {
  return std::unique_lock<std::mutex>(app.state<PersistLock>().mutex);
}

}  // namespace quillmar::persist
