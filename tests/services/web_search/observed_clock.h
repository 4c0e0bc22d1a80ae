#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <set>
#include <thread>

#include "utils/clock.h"

namespace tavrelo::testing {

// A manual clock whose waits a test can see: it learns that code is waiting out a given span
// before it moves time on, so no advance can come too early.
class ObservedClock final : public AdvanceableClock {
 public:
  WallTime now() const override { return inner_.now(); }
  SteadyTime steady_now() const override { return inner_.steady_now(); }

  bool wait_until(std::unique_lock<std::mutex>& lock, std::condition_variable& cv, SteadyTime deadline,
                  const std::function<bool()>& ready) override {
    std::multiset<SteadyTime>::iterator entry;
    {
      std::lock_guard guard(mutex_);
      entry = deadlines_.insert(deadline);
    }
    const bool result = inner_.wait_until(lock, cv, deadline, ready);
    std::lock_guard guard(mutex_);
    deadlines_.erase(entry);
    return result;
  }

  void advance(Duration by) override { inner_.advance(by); }

  // Waits (real time, bounded) until some wait ends exactly `remaining` from now.
  bool wait_for_waiter(Duration remaining) const {
    for (int i = 0; i < 2000; ++i) {
      {
        std::lock_guard guard(mutex_);
        if (deadlines_.contains(inner_.steady_now() + remaining)) return true;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
  }

 private:
  ManualClock inner_;
  mutable std::mutex mutex_;
  std::multiset<SteadyTime> deadlines_;
};

}  // namespace tavrelo::testing
