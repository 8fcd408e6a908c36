/*
 * Talks to the window manager over Qt's own xcb connection, doing nothing (or answering 0) when
 * there is none. Each function first turns property names into atoms and stops if the property it
 * works with has none. Reads wait for a reply that has to be freed here, while writes and messages
 * are only queued by xcb until the flush that ends the function.
 */
#include "desktop/qt/x11/x11_window.h"

#include "desktop/qt/x11/x11_connection.h"

#include <QGuiApplication>

#include <xcb/xcb.h>

#include <cstdlib>

namespace quillmar::desktop::qt::x11 {

void set_skip_taskbar_and_pager(std::uintptr_t window_id) {
  auto* c = connection();
  if (!c || window_id == 0) return;
  auto window = static_cast<xcb_window_t>(window_id);
  xcb_atom_t state = intern_atom(c, "_NET_WM_STATE");
  xcb_atom_t wanted[] = {intern_atom(c, "_NET_WM_STATE_SKIP_TASKBAR"),
                         intern_atom(c, "_NET_WM_STATE_SKIP_PAGER")};
  if (state == XCB_ATOM_NONE) return;
  // Append only what is missing: Qt keeps its own states (above) in the same property.
  auto cookie = xcb_get_property(c, 0, window, state, XCB_ATOM_ATOM, 0, 64);
  auto* reply = xcb_get_property_reply(c, cookie, nullptr);
  // A failed read leaves `reply` null; both states then count as missing and are appended.
  for (xcb_atom_t want : wanted) {
    bool present = false;
    if (reply && reply->format == 32 && reply->type == XCB_ATOM_ATOM) {
      auto* atoms = static_cast<xcb_atom_t*>(xcb_get_property_value(reply));
      // The length is in bytes: 12 bytes are 3 atoms. The request above asks for at most 64 of
      // them.
      int count = xcb_get_property_value_length(reply) / static_cast<int>(sizeof(xcb_atom_t));
      for (int i = 0; i < count; ++i) present = present || atoms[i] == want;
    }
    if (!present && want != XCB_ATOM_NONE) {
      xcb_change_property(c, XCB_PROP_MODE_APPEND, window, state, XCB_ATOM_ATOM, 32, 1, &want);
    }
  }
  std::free(reply);
  xcb_flush(c);
}

std::uintptr_t active_window() {
  auto* c = connection();
  if (!c) return 0;
  xcb_atom_t active = intern_atom(c, "_NET_ACTIVE_WINDOW");
  if (active == XCB_ATOM_NONE) return 0;
  auto cookie = xcb_get_property(c, 0, root_window(c), active, XCB_ATOM_WINDOW, 0, 1);
  std::uintptr_t result = 0;
  if (auto* reply = xcb_get_property_reply(c, cookie, nullptr)) {
    // A property that is not set comes back with another type and no data, so the result stays 0.
    if (reply->format == 32 && reply->type == XCB_ATOM_WINDOW &&
        xcb_get_property_value_length(reply) >= 4) {
      result = *static_cast<xcb_window_t*>(xcb_get_property_value(reply));
    }
    std::free(reply);
  }
  return result;
}

void activate_window(std::uintptr_t window_id) {
  auto* c = connection();
  if (!c || window_id == 0) return;
  xcb_client_message_event_t event{};
  event.response_type = XCB_CLIENT_MESSAGE;
  event.format = 32;
  event.window = static_cast<xcb_window_t>(window_id);
  event.type = intern_atom(c, "_NET_ACTIVE_WINDOW");
  event.data.data32[0] = 2;  // source: a pager-like request, which window managers honour
  event.data.data32[1] = XCB_CURRENT_TIME;
  if (event.type == XCB_ATOM_NONE) return;
  // The message goes to the root window, where the window manager listens with these masks;
  // `event.window` names the target.
  xcb_send_event(c, 0, root_window(c),
                 XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                 reinterpret_cast<const char*>(&event));
  xcb_flush(c);
}

}  // namespace quillmar::desktop::qt::x11
