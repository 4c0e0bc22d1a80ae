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

 private:
  struct Closer {
    void operator()(Display* display) const { XCloseDisplay(display); }
  };
  std::unique_ptr<Display, Closer> display_;
};

// Runs xdotool with `arguments` on the test display; true when it succeeded.
bool xdotool(const std::string& arguments);

}  // namespace tavrelo::testing
