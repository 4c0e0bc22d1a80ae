#pragma once

#include "utils/clock.h"

namespace tavrelo::bench {

// Real time whose waits end at once: what a benchmark then measures is the work between them.
class NoWaitClock final : public Clock {
 public:
  WallTime now() const override { return std::chrono::system_clock::now(); }
  SteadyTime steady_now() const override { return std::chrono::steady_clock::now(); }
  bool wait_until(std::unique_lock<std::mutex>&, std::condition_variable&, SteadyTime,
                  const std::function<bool()>& ready) override {
    return ready();
  }
};

}  // namespace tavrelo::bench
