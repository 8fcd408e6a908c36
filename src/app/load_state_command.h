// The interface's load_state: the persisted state with the unavailable favourite shortcuts and
// every file name set aside since start-up.
#pragma once

#include "desktop/app.h"
#include "desktop/command.h"

namespace quillmar::app {

desktop::Reply load_state(desktop::App& app);

}  // namespace quillmar::app
