#pragma once

#include "host/x11/xlib.h"

namespace tavrelo::host::x11 {

// Keeps a display's failures from ending the program. Xlib's process-wide handlers end it on a
// protocol error and on a lost connection by default; handlers installed once here let the
// guarded displays go on and pass every other display to the handlers that were there before.
// A protocol error on a guarded display is logged (requests whose errors matter are checked where
// they are made); a lost connection calls `on_lost(display, data)`.
void guard_display(Display* display, XIOErrorExitHandler on_lost, void* data);

// Before closing a guarded display.
void unguard_display(Display* display);

}  // namespace tavrelo::host::x11
