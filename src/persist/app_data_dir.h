// Where the persisted files live: one function resolves it for every holder of PersistLock.
#pragma once

#include <filesystem>
#include <string_view>

#include "base/result.h"

namespace quillmar::persist {

inline constexpr std::string_view unknown_path_text = "unknown path";

// $XDG_DATA_HOME/<application identifier> when XDG_DATA_HOME is an absolute path, else
// $HOME/.local/share/<application identifier>; "unknown path" without an absolute HOME.
// Resolving never creates the directory: the first write does.
Result<std::filesystem::path> app_data_dir();

}  // namespace quillmar::persist
