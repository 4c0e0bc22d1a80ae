#pragma once

// Room src/activity: activity input counters. Includes only lower rooms (docs/ARCHITECTURE.md).

#include <cstdint>
#include <mutex>

#include "utils/clock.h"

// The global input counters the activity sampler reads and resets.
namespace tavrelo::activity {

struct InputCounters {
  std::uint64_t keystrokes = 0;
  std::uint64_t deletions = 0;
  std::uint64_t pointer_events = 0;
  Clock::WallTime last_reset{};
};

// The counters with their lock held for as long as the guard lives.
class LockedInputCounters {
 public:
  LockedInputCounters(std::mutex& mutex, InputCounters& counters) : lock_(mutex), counters_(counters) {}
  InputCounters* operator->() { return &counters_; }
  InputCounters& operator*() { return counters_; }

 private:
  std::unique_lock<std::mutex> lock_;
  InputCounters& counters_;
};

LockedInputCounters lock_input_counters();

// One keystroke, also a deletion when `is_deletion`.
void record_keystroke(bool is_deletion);
void record_pointer_event();
// The counts so far; the counters start again from zero at the clock's current time.
InputCounters take_input_counters();

}  // namespace tavrelo::activity
