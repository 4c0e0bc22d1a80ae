#include "host/gtk/desktop_notifier.h"

#include <libnotify/notify.h>

#include <memory>
#include <mutex>

#include "host/gtk/gobject_ptr.h"
#include "utils/log.h"

namespace tavrelo::host::gtk {

namespace {

constexpr std::string_view kNotifierTarget = "tavrelo_lib::notifications";

bool notify_ready() {
  static std::once_flag once;
  static bool ready = false;
  std::call_once(once, [] { ready = notify_init("Tavrelo") != FALSE; });
  return ready;
}

}  // namespace

DesktopNotifier::DesktopNotifier(std::string icon) : icon_(std::move(icon)) {}

void DesktopNotifier::present(const Notification& notification) {
  std::string failure;
  if (!notify_ready()) {
    failure = "the notification library did not start";
  } else {
    GObjectPtr<NotifyNotification> shown(notify_notification_new(
        notification.title.c_str(), notification.body.c_str(), icon_.empty() ? nullptr : icon_.c_str()));
    GError* error = nullptr;
    if (!notify_notification_show(shown.get(), &error)) {
      // The service's error names the bus or the service, never the notification's text.
      failure = error != nullptr ? error->message : "unknown error";
      g_clear_error(&error);
    }
  }
  if (failure.empty()) return;
  if (failures_++ == 0)
    log::warn(kNotifierTarget, "[NOTIFY] Desktop notifications are not shown: " + failure);
}

}  // namespace tavrelo::host::gtk
