// Names of the data files that the start-up load reset; emptied by the first load_state.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "base/guarded.h"

namespace quillmar::persist {

struct StartupRecovered : Guarded<std::vector<std::string>> {
  static constexpr std::string_view state_name = "quillmar_lib::persist::StartupRecovered";
};

// Takes the start-up names out (leaving none) and appends each of `loaded` not already among
// them, in order.
std::vector<std::string> take_startup_recovered(StartupRecovered& startup,
                                                const std::vector<std::string>& loaded);

}  // namespace quillmar::persist
