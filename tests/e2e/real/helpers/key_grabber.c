// Another X client holding one key: grabs KEYCODE with MODIFIERS on the root window, prints
// "held" once the server has accepted the grab, and keeps it until its standard input closes.
// Usage: key_grabber KEYCODE MODIFIERS
#include <stdio.h>
#include <stdlib.h>
#include <xcb/xcb.h>

int main(int argc, char** argv) {
  if (argc != 3) {
    fprintf(stderr, "usage: key_grabber KEYCODE MODIFIERS\n");
    return 2;
  }
  xcb_connection_t* c = xcb_connect(NULL, NULL);
  if (xcb_connection_has_error(c)) {
    fprintf(stderr, "key_grabber: no X display\n");
    return 1;
  }
  xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
  xcb_void_cookie_t cookie =
      xcb_grab_key_checked(c, 1, root, (uint16_t)atoi(argv[2]), (xcb_keycode_t)atoi(argv[1]),
                           XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC);
  xcb_generic_error_t* e = xcb_request_check(c, cookie);
  if (e) {
    fprintf(stderr, "key_grabber: refused with error %d\n", e->error_code);
    return 1;
  }
  printf("held\n");
  fflush(stdout);
  while (getchar() != EOF) {
  }
  xcb_disconnect(c);
  return 0;
}
