// The desktop shell's application builder and event loop: what `run` wires and then hands the
// main thread to.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "base/result.h"
#include "desktop/app.h"
#include "desktop/app_context.h"
#include "desktop/command.h"
#include "desktop/page_service.h"
#include "desktop/run_event.h"
#include "desktop/window.h"

namespace quillmar::desktop {

// Arguments of a later launch (program path first) and its working directory.
using SecondInstanceHandler =
    std::function<void(App&, std::vector<std::string> args, std::string cwd)>;
using WindowEventHandler = std::function<void(App&, Window&, const WindowEvent&)>;
// Returns false (not handled) when the name is no command; the shell then answers not found.
using CommandHandler = std::function<bool(CommandRequest)>;
using SetupHook = std::function<Status(App&)>;
using RunEventHandler = std::function<void(App&, const RunEvent&)>;

class Shell {
 public:
  virtual ~Shell() = default;
  virtual App& app() = 0;

  virtual void add_single_instance(SecondInstanceHandler handler) = 0;
  virtual void add_global_shortcuts() = 0;
  virtual void add_clipboard() = 0;
  virtual void add_opener() = 0;
  virtual void add_updater(std::string pubkey) = 0;

  virtual void set_window_event_handler(WindowEventHandler handler) = 0;
  virtual void set_command_handler(CommandHandler handler) = 0;
  // Answers the page's calls of the shell's own services; without one they are not found.
  virtual void set_page_service_handler(PageServiceHandler handler) = 0;
  virtual void set_setup_hook(SetupHook hook) = 0;

  // Initialises the services; a second launch is handed to the running instance here and
  // this process ends.
  virtual Status build(AppContext context) = 0;
  // Runs the event loop; returns the exit status.
  virtual int run(RunEventHandler on_event) = 0;
};

}  // namespace quillmar::desktop
