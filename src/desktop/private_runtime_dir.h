// A directory only this user can enter, for the instance socket and its lock, and Qt's runtime
// directory: $XDG_RUNTIME_DIR, or when it is unset quillmar-<uid> in the temporary directory
// ($TMPDIR, else /tmp, as Qt's own fallback), made 0700 on first use.
// Either must be a real directory (not a link) owned by this user with no group or other access.
#pragma once

#include <string>

#include "base/result.h"

namespace quillmar::desktop {

Result<std::string> private_runtime_dir();

}  // namespace quillmar::desktop
