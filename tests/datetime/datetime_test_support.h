#pragma once

#include <date/date.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

#include "utils/clock.h"

namespace tavrelo::variable::datetime::testing {

// Sets the process's local zone for one test and restores the previous one afterwards.
class ScopedTimeZone {
 public:
  explicit ScopedTimeZone(const char* zone) {
    if (const char* previous = std::getenv("TZ")) previous_ = previous;
    setenv("TZ", zone, 1);
    tzset();
  }
  ~ScopedTimeZone() {
    if (previous_) {
      setenv("TZ", previous_->c_str(), 1);
    } else {
      unsetenv("TZ");
    }
    tzset();
  }
  ScopedTimeZone(const ScopedTimeZone&) = delete;
  ScopedTimeZone& operator=(const ScopedTimeZone&) = delete;

 private:
  std::optional<std::string> previous_;
};

// A UTC wall time from its calendar fields.
inline Clock::WallTime utc(date::year_month_day day, std::chrono::hours hour = {},
                           std::chrono::minutes minute = {}, std::chrono::seconds second = {},
                           std::chrono::milliseconds millisecond = {}) {
  return Clock::WallTime{date::sys_days{day} + hour + minute + second + millisecond};
}

// A clock whose wall time moves on by one second every time it is read, so that a test can see
// how many reads were made and which value went where.
class TickingClock final : public Clock {
 public:
  explicit TickingClock(WallTime start) : next_(start) {}

  WallTime now() const override {
    const WallTime current = next_;
    next_ += std::chrono::seconds{1};
    return current;
  }
  SteadyTime steady_now() const override { return SteadyTime{}; }
  bool wait_until(std::unique_lock<std::mutex>&, std::condition_variable&, SteadyTime,
                  const std::function<bool()>& ready) override {
    return ready();
  }

 private:
  mutable WallTime next_;
};

}  // namespace tavrelo::variable::datetime::testing
