#pragma once

// Xlib with the headers this folder uses. Xlib defines `Status`, `None` and `Bool` as macros,
// which would rewrite tavrelo::Status and other libraries' names wherever they come after it.
// Xlib's own declarations are read by then, so the macros can go.
#include <X11/XF86keysym.h>
#include <X11/XKBlib.h>
#include <X11/Xlib-xcb.h>
#include <X11/Xlib.h>
#include <X11/keysym.h>
#include <xcb/xcb.h>

#undef Status
#undef None
#undef Bool
