#pragma once

#include <atomic>
#include <cstddef>
#include <string>

#include "host/desktop/notifications.h"

namespace tavrelo::host::gtk {

// Shows notifications through the desktop's notification service. When there is none (or it
// refuses), the first failure is logged as a warning and later ones quietly; the notification log
// keeps them all the same.
class DesktopNotifier final : public NotificationPresenter {
 public:
  // `icon`: the program's icon file or a themed icon name; empty for none.
  explicit DesktopNotifier(std::string icon = {});

  void present(const Notification& notification) override;

  // How many notifications the service did not show.
  std::size_t failures() const { return failures_; }

 private:
  const std::string icon_;
  std::atomic<std::size_t> failures_ = 0;
};

}  // namespace tavrelo::host::gtk
