#pragma once

#include <chrono>
#include <functional>
#include <mutex>
#include <vector>

#include "utils/clock.h"

namespace tavrelo::testing {

// A clock whose waits take no real time: a wait that is not satisfied at once calls `on_wait`
// (the test lets the world move on there, e.g. lets the desktop process queued input), then
// jumps to its deadline. Every such wait is recorded.
class VirtualTimeClock final : public Clock {
 public:
  using OnWait = std::function<void(Duration)>;

  WallTime now() const override {
    std::lock_guard guard(mutex_);
    return WallTime{} + std::chrono::duration_cast<WallTime::duration>(elapsed_);
  }
  SteadyTime steady_now() const override {
    std::lock_guard guard(mutex_);
    return SteadyTime{} + elapsed_;
  }

  bool wait_until(std::unique_lock<std::mutex>& lock, std::condition_variable&, SteadyTime deadline,
                  const std::function<bool()>& ready) override {
    if (ready()) return true;
    const Duration remaining = deadline - steady_now();
    if (remaining <= Duration::zero()) return ready();
    OnWait hook;
    {
      std::lock_guard guard(mutex_);
      waits_.push_back(remaining);
      hook = on_wait_;
    }
    lock.unlock();
    if (hook) hook(remaining);
    lock.lock();
    {
      std::lock_guard guard(mutex_);
      elapsed_ += remaining;
    }
    return ready();
  }

  void set_on_wait(OnWait hook) {
    std::lock_guard guard(mutex_);
    on_wait_ = std::move(hook);
  }
  std::vector<Duration> waits() const {
    std::lock_guard guard(mutex_);
    return waits_;
  }

 private:
  mutable std::mutex mutex_;
  Duration elapsed_{};
  std::vector<Duration> waits_;
  OnWait on_wait_;
};

}  // namespace tavrelo::testing
