// A directory only this user can enter, for the instance socket and its lock:
// $XDG_RUNTIME_DIR, or when it is unset /tmp/quillmar-<uid>, made 0700 on first use.
// Either must be a real directory (not a link) owned by this user with no group or other access.
#pragma once

#include <string>

#include "base/result.h"

namespace quillmar::desktop::qt {

Result<std::string> private_runtime_dir();

}  // namespace quillmar::desktop::qt
