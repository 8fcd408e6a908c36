// A request from the page for one of the shell's own services (the application version,
// listening to events, the clipboard, the opener), and the names the page calls them by. The
// core decides what the page may use and answers; the shell only carries the request.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "desktop/command.h"
#include "desktop/listened_events.h"

namespace quillmar::desktop {

class App;

namespace page_service {
inline constexpr std::string_view app_version = "plugin:app|version";
inline constexpr std::string_view clipboard_write_text = "plugin:clipboard-manager|write_text";
inline constexpr std::string_view event_listen = "plugin:event|listen";
inline constexpr std::string_view event_unlisten = "plugin:event|unlisten";
inline constexpr std::string_view opener_open_url = "plugin:opener|open_url";
}  // namespace page_service

// The shell's optional services, as they were added while it was built.
struct ShellServices {
  bool clipboard = false;
  bool opener = false;
};

struct PageServiceRequest {
  App& app;
  std::string name;
  nlohmann::json args;  // anything but an object reads as no arguments
  // The events of the page load the request comes from.
  ListenedEvents& listened;
  ShellServices services;
};

// Answers at once, on the main thread.
using PageServiceHandler = std::function<Reply(const PageServiceRequest&)>;

}  // namespace quillmar::desktop
