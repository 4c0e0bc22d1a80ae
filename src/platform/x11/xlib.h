#pragma once

// Xlib for this folder: every file includes it here instead of <X11/Xlib.h> directly.
#include <X11/Xlib.h>

// Xlib spells its status and boolean types and its null resource as macros, which would rewrite
// tavrelo::Status and any other library's `None` in every later header. The X headers included
// after this one only need the type and the value.
#undef Status
typedef int Status;  // NOLINT(modernize-use-using): the X headers' own spelling
#undef Bool
typedef int Bool;  // NOLINT(modernize-use-using)
#undef None
inline constexpr unsigned long None = 0L;
