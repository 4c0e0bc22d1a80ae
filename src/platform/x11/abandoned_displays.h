#pragma once

#include "platform/x11/xlib.h"

namespace tavrelo::platform::x11 {

// Closing a connection whose server went away can block for ever inside Xlib, so such a
// connection is never closed. It is kept here instead: its memory stays reachable for the rest
// of the run rather than lost, once per lost connection.
void abandon_display(Display* display);

}  // namespace tavrelo::platform::x11
