// The application handle: the state registry and the desktop's services.
#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.h"
#include "base/state_registry.h"
#include "desktop/app_context.h"
#include "desktop/clipboard.h"
#include "desktop/clock.h"
#include "desktop/global_shortcuts.h"
#include "desktop/http_client.h"
#include "desktop/keychain.h"
#include "desktop/monitors.h"
#include "desktop/opener.h"
#include "desktop/task_runtime.h"
#include "desktop/tray.h"
#include "desktop/update_installer.h"
#include "desktop/window.h"

namespace quillmar::desktop {

// What follows an exit that cannot wait for the event loop.
enum class AfterExit { End, Relaunch };

class App {
 public:
  virtual ~App() = default;

  template <NamedState T, class... Args>
  T& manage(Args&&... args) {
    return states_.manage<T>(std::forward<Args>(args)...);
  }
  template <NamedState T>
  T& state() {
    return states_.state<T>();
  }
  template <NamedState T>
  T* try_state() {
    return states_.try_state<T>();
  }

  // Sends an event with a JSON payload to the listeners of one window's page.
  virtual Status emit(std::string_view window_label, std::string_view event,
                      std::string payload_json) = 0;
  // Runs `fn` on the main thread; fails only when the loop can no longer take work.
  virtual Status post_to_main(std::function<void()> fn) = 0;
  // Runs `fn` on the main thread once `delay` has passed on the monotonic clock.
  virtual void post_after(std::chrono::milliseconds delay, std::function<void()> fn) = 0;
  // These fail only when the loop can no longer take the request; see exit_now.
  virtual Status request_exit(int code) = 0;
  virtual Status request_restart() = 0;
  // For a request the loop could not take: runs the shell's clean-up (no exit run event),
  // starts the program again for Relaunch, and ends the process with `code` at once. Main
  // thread only; the real desktop does not return from it.
  virtual void exit_now(int code, AfterExit after) = 0;
  // "window not found" until the shell has created it.
  virtual Result<Window*> window(std::string_view label) = 0;
  // No task-bar or dock entry.
  virtual Status set_accessory_policy() = 0;
  // One line on standard output, flushed.
  virtual void print_line(std::string_view line) = 0;
  // The program's own command-line arguments after the program path.
  virtual std::vector<std::string> launch_arguments() = 0;
  virtual const AppContext& context() = 0;

  virtual Monitors& monitors() = 0;
  virtual Tray& tray() = 0;
  virtual GlobalShortcuts& global_shortcuts() = 0;
  virtual Clipboard& clipboard() = 0;
  virtual Opener& opener() = 0;
  virtual TaskRuntime& tasks() = 0;
  virtual Clock& clock() = 0;
  virtual Keychain& keychain() = 0;
  virtual HttpClient& http() = 0;
  virtual UpdateInstaller& update_installer() = 0;

 private:
  StateRegistry states_;
};

}  // namespace quillmar::desktop
