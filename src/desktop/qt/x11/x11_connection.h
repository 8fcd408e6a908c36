// The X server connection Qt holds, for the few things done with xcb directly.
#pragma once

#include <QGuiApplication>

#include <xcb/xcb.h>

#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace quillmar::desktop::qt::x11 {

// Null when the program does not run on X11.
inline xcb_connection_t* connection() {
  auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  return x11 ? x11->connection() : nullptr;
}

inline xcb_window_t root_window(xcb_connection_t* c) {
  auto screens = xcb_setup_roots_iterator(xcb_get_setup(c));
  return screens.rem > 0 ? screens.data->root : static_cast<xcb_window_t>(XCB_WINDOW_NONE);
}

// The atom named `name`, created if the server has none yet; XCB_ATOM_NONE on failure.
inline xcb_atom_t intern_atom(xcb_connection_t* c, std::string_view name) {
  auto cookie = xcb_intern_atom(c, 0, static_cast<std::uint16_t>(name.size()), name.data());
  xcb_atom_t result = XCB_ATOM_NONE;
  if (auto* reply = xcb_intern_atom_reply(c, cookie, nullptr)) {
    result = reply->atom;
    std::free(reply);
  }
  return result;
}

}  // namespace quillmar::desktop::qt::x11
