#pragma once

// Xlib with the headers this folder uses, after the program's one Xlib wrapper (which turns
// Xlib's `Status`, `Bool` and `None` macros into a type and a constant).
#include <X11/XF86keysym.h>
#include <X11/XKBlib.h>
#include <X11/Xlib-xcb.h>
#include <X11/keysym.h>
#include <xcb/xcb.h>

#include "platform/x11/xlib.h"
