#include "host/gtk/services/x_test_client.h"

#include <cstdlib>

namespace tavrelo::testing {

XTestClient::XTestClient() : display_(XOpenDisplay(nullptr)) {}

XTestClient::~XTestClient() {
  if (moved_to_ == 0) return;
  map_keysym(moved_from_, moved_);
  map_keysym(moved_to_, NoSymbol);
  XSync(display_.get(), False);
}

void XTestClient::map_keysym(KeyCode keycode, KeySym keysym) {
  KeySym symbols[1] = {keysym};
  XChangeKeyboardMapping(display_.get(), keycode, 1, symbols, 1);
}

KeyCode XTestClient::move_key(KeySym keysym) {
  int min_keycode = 0;
  int max_keycode = 0;
  XDisplayKeycodes(display_.get(), &min_keycode, &max_keycode);
  const KeyCode from = XKeysymToKeycode(display_.get(), keysym);
  for (int keycode = max_keycode; keycode >= min_keycode && from != 0; --keycode) {
    if (XkbKeycodeToKeysym(display_.get(), static_cast<KeyCode>(keycode), 0, 0) != NoSymbol) continue;
    moved_ = keysym;
    moved_from_ = from;
    moved_to_ = static_cast<KeyCode>(keycode);
    map_keysym(moved_to_, keysym);
    map_keysym(moved_from_, NoSymbol);
    XSync(display_.get(), False);
    return moved_to_;
  }
  return 0;
}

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
