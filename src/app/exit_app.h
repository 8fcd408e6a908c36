// Ending the program from a command or a menu item.
#pragma once

#include "desktop/app.h"

namespace quillmar::app {

// Asks the event loop to exit with `code`; when it cannot take the request, the shell cleans up
// and the process ends with `code` at once.
void exit_app(desktop::App& app, int code);

}  // namespace quillmar::app
