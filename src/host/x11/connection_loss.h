#pragma once

#include "host/x11/xlib.h"

namespace tavrelo::host::x11 {

// A lost connection on `display` calls `on_lost(display, data)` instead of ending the program.
// Xlib's process-wide I/O error handler ends it by default, so a handler that lets the displays
// watched here go on (and passes every other display to the handler before it) is installed once.
void watch_connection_loss(Display* display, XIOErrorExitHandler on_lost, void* data);

// Before closing a watched display.
void forget_connection_loss(Display* display);

}  // namespace tavrelo::host::x11
