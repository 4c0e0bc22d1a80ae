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

// Desktop notifications, kept as a log of what was shown (the newest `capacity`).
class Notifications {
 public:
  static constexpr std::size_t kDefaultCapacity = 256;

  explicit Notifications(std::shared_ptr<Clock> clock = process_clock_handle(),
                         std::size_t capacity = kDefaultCapacity);

  void notify(std::string title, std::string body);
  std::vector<Notification> shown() const;
  void clear();

 private:
  std::shared_ptr<Clock> clock_;
  const std::size_t capacity_;
  mutable std::mutex mutex_;
  std::deque<Notification> shown_;
};

}  // namespace tavrelo::host
