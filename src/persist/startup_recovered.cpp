/*
 * Merges the start-up names with newly loaded ones under the guard's lock; because the stored list
 * is emptied, a second call returns only its own names, without duplicates.
 */
#include "persist/startup_recovered.h"

#include <algorithm>
#include <utility>

namespace quillmar::persist {

std::vector<std::string> take_startup_recovered(StartupRecovered& startup,
                                                const std::vector<std::string>& loaded) {
  auto names = startup.lock();
  std::vector<std::string> merged = std::exchange(*names, {});
  for (const auto& name : loaded) {
    if (std::find(merged.begin(), merged.end(), name) == merged.end()) merged.push_back(name);
  }
  return merged;
}

}  // namespace quillmar::persist
