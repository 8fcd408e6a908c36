/*
 * Asks the X server who owns one screen's compositing manager selection and takes any owner as a
 * sign that such a manager runs.
 */
#include "desktop/qt/x11/x11_compositing.h"

#include <xcb/xcb.h>

#include <cstdlib>
#include <string>

#include "desktop/qt/x11/x11_connection.h"

namespace quillmar::desktop::qt::x11 {

bool compositing_manager_running() {
  auto* c = connection();
  if (!c) return true;
  // The screen Qt opened: the one $DISPLAY names.
  char* host = nullptr;
  int display = 0;
  int screen = 0;
  // Zero means the display name did not parse, and screen 0 is assumed. For ":0.1" the selection
  // is _NET_WM_CM_S1.
  if (!xcb_parse_display(nullptr, &host, &display, &screen)) screen = 0;
  std::free(host);
  std::string name = "_NET_WM_CM_S" + std::to_string(screen);
  xcb_atom_t selection = intern_atom(c, name);
  if (selection == XCB_ATOM_NONE) return false;
  auto owner_cookie = xcb_get_selection_owner(c, selection);
  auto* owner = xcb_get_selection_owner_reply(c, owner_cookie, nullptr);
  bool running = owner && owner->owner != XCB_WINDOW_NONE;
  std::free(owner);
  return running;
}

}  // namespace quillmar::desktop::qt::x11
