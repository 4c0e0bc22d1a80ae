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

}  // namespace tavrelo::host::gtk
