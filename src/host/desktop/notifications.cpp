#include "host/desktop/notifications.h"

#include <algorithm>

namespace tavrelo::host {

Notifications::Notifications(std::shared_ptr<Clock> clock, std::size_t capacity)
    : clock_(std::move(clock)), capacity_(std::max<std::size_t>(capacity, 1)) {}

void Notifications::notify(std::string title, std::string body) {
  Notification notification{std::move(title), std::move(body), clock_->now()};
  std::shared_ptr<NotificationPresenter> presenter;
  {
    std::lock_guard guard(mutex_);
    if (shown_.size() == capacity_) shown_.pop_front();
    shown_.push_back(notification);
    presenter = presenter_;
  }
  if (presenter) presenter->present(notification);
}

void Notifications::set_presenter(std::shared_ptr<NotificationPresenter> presenter) {
  std::lock_guard guard(mutex_);
  presenter_ = std::move(presenter);
}

std::vector<Notification> Notifications::shown() const {
  std::lock_guard guard(mutex_);
  return {shown_.begin(), shown_.end()};
}

void Notifications::clear() {
  std::lock_guard guard(mutex_);
  shown_.clear();
}

}  // namespace tavrelo::host
