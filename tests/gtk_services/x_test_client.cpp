#include "gtk_services/x_test_client.h"

#include <cstdlib>

namespace tavrelo::testing {

XTestClient::XTestClient() : display_(XOpenDisplay(nullptr)) {}

bool XTestClient::grab(KeySym keysym, unsigned state) {
  xcb_connection_t* connection = XGetXCBConnection(display_.get());
  const KeyCode keycode = XKeysymToKeycode(display_.get(), keysym);
  xcb_generic_error_t* error =
      xcb_request_check(connection, xcb_grab_key_checked(connection, 0, DefaultRootWindow(display_.get()),
                                                         static_cast<uint16_t>(state), keycode,
                                                         XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC));
  const bool granted = error == nullptr;
  std::free(error);
  return granted;
}

void XTestClient::ungrab(KeySym keysym, unsigned state) {
  xcb_connection_t* connection = XGetXCBConnection(display_.get());
  const KeyCode keycode = XKeysymToKeycode(display_.get(), keysym);
  std::free(xcb_request_check(connection,
                              xcb_ungrab_key_checked(connection, keycode, DefaultRootWindow(display_.get()),
                                                     static_cast<uint16_t>(state))));
}

bool xdotool(const std::string& arguments) {
  return std::system(("xdotool " + arguments + " > /dev/null 2>&1").c_str()) == 0;
}

}  // namespace tavrelo::testing
