#pragma once

#include "host/desktop/dialogs.h"
#include "host/desktop/global_shortcuts.h"
#include "window_model/main_thread.h"
#include "host/desktop/notifications.h"
#include "host/desktop/tray.h"

namespace tavrelo::host::gtk {

struct DesktopModels {
  Tray& tray;
  Notifications& notifications;
  Dialogs& dialogs;
  GlobalShortcuts& shortcuts;
  MainThread& main_thread;
};

// Shows the tray, notifications and dialogs on the GTK desktop and takes the global shortcuts from
// the X server of DISPLAY. Shortcuts that cannot be grabbed are logged and left to the model: the
// rest of the desktop still works.
void present_on_gtk_desktop(const DesktopModels& models);

}  // namespace tavrelo::host::gtk
