// The X server connection Qt holds, for the few things done with xcb directly.
#pragma once

#include <QGuiApplication>

#include <xcb/xcb.h>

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

}  // namespace quillmar::desktop::qt::x11
