#include "app/run.h"

#include "shell/popover/show_popover.h"

namespace quillmar::app {

void handle_run_event(desktop::App& /*app*/, const desktop::RunEvent& event) {
  switch (event.kind) {
    case desktop::RunEvent::Kind::OpenedUrls:
      // Roll links take these.
      break;
    case desktop::RunEvent::Kind::Exit:
      // The chat delivery thread is stopped here once sharing exists.
      break;
    default:
      break;
  }
}

void handle_second_instance(desktop::App& app, std::vector<std::string> /*args*/,
                            std::string /*cwd*/) {
  // Without a link the later launch only brings the popover up.
  (void)shell::popover::show_popover(app);
}

}  // namespace quillmar::app
