#include "host/gtk/desktop_presenters.h"

#include <cstdlib>
#include <memory>
#include <string>

#include "host/gtk/desktop_notifier.h"
#include "host/gtk/file_dialogs.h"
#include "host/gtk/tray_indicator.h"
#include "host/x11/shortcut_grabs.h"
#include "utils/log.h"

namespace tavrelo::host::gtk {

namespace {

constexpr const char* kDesktopPresentersLogTarget = "tavrelo_lib::host";
// A themed icon every desktop theme carries; the program ships no icon file of its own.
constexpr const char* kProgramIcon = "accessories-text-editor";

}  // namespace

void present_on_gtk_desktop(const DesktopModels& models) {
  models.tray.set_presenter(
      std::make_shared<GtkTrayIndicator>(models.tray, models.main_thread, kProgramIcon));
  models.notifications.set_presenter(std::make_shared<DesktopNotifier>(kProgramIcon));
  models.dialogs.set_chooser(make_gtk_dialogs(models.main_thread));
  const char* display = std::getenv("DISPLAY");
  if (auto grabbed = x11::grab_global_shortcuts_on_x11(models.shortcuts, display ? display : ""); !grabbed)
    log::warn(kDesktopPresentersLogTarget,
              "[HOST] Global shortcuts are not available: " + grabbed.error_text());
}

}  // namespace tavrelo::host::gtk
