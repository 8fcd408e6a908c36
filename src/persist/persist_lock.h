// The process-wide lock of the persisted files; it guards no data of its own.
#pragma once

#include <mutex>
#include <string_view>

namespace quillmar::persist {

struct PersistLock {
  static constexpr std::string_view state_name = "quillmar_lib::persist::PersistLock";
  std::mutex mutex;  // held across every load and read-modify-write of the data files
};

}  // namespace quillmar::persist
