#pragma once

#include <mutex>
#include <utility>

namespace tavrelo {

// A process-wide value that one thread may replace while others read it; readers get a copy, so
// a replacement never changes what a caller already holds.
template <typename T>
class GuardedValue {
 public:
  void set(T value) {
    std::lock_guard lock(mutex_);
    value_ = std::move(value);
  }

  T get() const {
    std::lock_guard lock(mutex_);
    return value_;
  }

 private:
  mutable std::mutex mutex_;
  T value_{};
};

}  // namespace tavrelo
