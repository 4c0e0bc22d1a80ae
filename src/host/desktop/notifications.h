#pragma once

#include <cstddef>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "utils/clock.h"

namespace tavrelo::host {

struct Notification {
  std::string title;
  std::string body;
  Clock::WallTime shown_at;
};

// Shows a notification on a real desktop. A failure is its own business: the log keeps the
// notification either way.
class NotificationPresenter {
 public:
  virtual ~NotificationPresenter() = default;
  virtual void present(const Notification& notification) = 0;
};

// Desktop notifications, kept as a log of what was shown (the newest `capacity`), and shown on
// the desktop by the presenter when one is set.
class Notifications {
 public:
  static constexpr std::size_t kDefaultCapacity = 256;

  explicit Notifications(std::shared_ptr<Clock> clock = process_clock_handle(),
                         std::size_t capacity = kDefaultCapacity);

  // Records the notification, then hands it to the presenter outside the lock.
  void notify(std::string title, std::string body);
  void set_presenter(std::shared_ptr<NotificationPresenter> presenter);
  std::vector<Notification> shown() const;
  void clear();

 private:
  std::shared_ptr<Clock> clock_;
  const std::size_t capacity_;
  mutable std::mutex mutex_;
  std::deque<Notification> shown_;
  std::shared_ptr<NotificationPresenter> presenter_;
};

}  // namespace tavrelo::host
