// Names of the data files that the start-up load reset; emptied by the first load_state.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "desktop/guarded.h"

namespace quillmar::persist {

struct StartupRecovered : desktop::Guarded<std::vector<std::string>> {
  static constexpr std::string_view state_name = "quillmar_lib::persist::StartupRecovered";
};

}  // namespace quillmar::persist
