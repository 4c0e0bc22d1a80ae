#pragma once

// Xlib for this folder: every file includes it here instead of <X11/Xlib.h> directly.
#include <X11/Xlib.h>

// Xlib names its status type with a macro, which would rewrite tavrelo::Status in every later
// header. The other X headers only need the type.
#undef Status
typedef int Status;  // NOLINT(modernize-use-using): the X headers' own spelling
