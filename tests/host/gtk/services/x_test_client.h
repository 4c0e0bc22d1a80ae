#pragma once

#include <memory>
#include <string>

#include "host/x11/xlib.h"

namespace tavrelo::testing {

// Another X client on the test display: it grabs chords the way a second application would.
class XTestClient {
 public:
  XTestClient();
  bool connected() const { return display_ != nullptr; }
  // Grabs `keysym` with `state` on the root window; false when another client holds it.
  bool grab(KeySym keysym, unsigned state);
  void ungrab(KeySym keysym, unsigned state);
  // Puts `keysym` on a key code that had no symbol and takes it off its own; restores the mapping
  // on destruction. Returns the new key code, or 0 when there was no free one.
  KeyCode move_key(KeySym keysym);
  ~XTestClient();

 private:
  struct Closer {
    void operator()(Display* display) const { XCloseDisplay(display); }
  };
  void map_keysym(KeyCode keycode, KeySym keysym);

  std::unique_ptr<Display, Closer> display_;
  KeySym moved_ = NoSymbol;
  KeyCode moved_from_ = 0;
  KeyCode moved_to_ = 0;
};

// Runs xdotool with `arguments` on the test display; true when it succeeded.
bool xdotool(const std::string& arguments);

}  // namespace tavrelo::testing
