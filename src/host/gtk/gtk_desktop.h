#pragma once

#include "window_model/real_desktop.h"

namespace tavrelo::host::gtk {

// The real desktop on GTK: a window with a web view per registry window, the GTK loop as the main
// thread, the tray indicator, notifications, dialogs, and shortcuts grabbed on the X server.
// `developer_extras`: the web views' developer tools.
RealDesktopFactory gtk_desktop(bool developer_extras);

}  // namespace tavrelo::host::gtk
