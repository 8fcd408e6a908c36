/*
 * Requests an exit from the event loop and forces one only if the request is refused.
 */
#include "app/exit_app.h"

namespace quillmar::app {

void exit_app(desktop::App& app, int code) {
  if (!app.request_exit(code)) app.exit_now(code, desktop::AfterExit::End);
}

}  // namespace quillmar::app
