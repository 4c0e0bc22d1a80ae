#pragma once

#include <date/date.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

#include "support/scoped_time_zone.h"
#include "utils/clock.h"

namespace tavrelo::variable::datetime::tests {

using tavrelo::testing::ScopedTimeZone;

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

}  // namespace tavrelo::variable::datetime::tests
