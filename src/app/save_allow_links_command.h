// save_allow_links: switches links on or off for this run at once, then saves the switch.
#pragma once

#include "desktop/app.h"
#include "desktop/command.h"

namespace quillmar::app {

// The live switch changes first and stays changed even when the directory cannot be resolved or
// the write fails: links follow what the user chose, and the file catches up at the next save.
desktop::Reply save_allow_links(desktop::App& app, bool allowed);

}  // namespace quillmar::app
