#pragma once

#include "window_model/real_desktop.h"

namespace tavrelo::host::gtk {

struct GtkDesktopOptions {
  bool developer_extras = false;  // the web views' developer tools
  // The web views may draw with the graphics processor (when the machine has one).
  bool gpu_rendering = true;
};

// The real desktop on GTK: a window with a web view per registry window, the GTK loop as the main
// thread, the tray indicator, notifications, dialogs, and shortcuts grabbed on the X server.
RealDesktopFactory gtk_desktop(GtkDesktopOptions options);

// The program loads this desktop as a module beside it, so that what shows no window (`invoke`,
// `sim`, the start that hands its files to a running instance) starts without GTK and the web
// engine. The module's one entry, found by name, hands out the factory above.
inline constexpr const char* kDesktopModuleFile = "libtavrelo_desktop.so";
inline constexpr const char* kDesktopModuleEntry = "tavrelo_gtk_desktop";
using DesktopModuleEntry = void (*)(const GtkDesktopOptions* options, RealDesktopFactory* factory);

}  // namespace tavrelo::host::gtk
