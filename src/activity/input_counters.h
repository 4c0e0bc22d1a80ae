#pragma once

// Room src/activity: activity input counters. Includes only lower rooms (docs/ARCHITECTURE.md).

#include <cstdint>
#include <mutex>

#include "utils/clock.h"

// The global input counters the activity sampler reads and resets.
namespace tavrelo::activity {

// Counts wrap past 2^32 - 1 rather than cost the hooks a check.
struct InputCounters {
  std::uint32_t keystrokes = 0;
  std::uint32_t deletions = 0;
  std::uint32_t clicks = 0;
  Clock::SteadyTime last_reset{};
};

// What one sample takes out: the counts and the whole seconds since the previous reading.
struct InputCountersSnapshot {
  std::uint32_t keystrokes = 0;
  std::uint32_t deletions = 0;
  std::uint32_t clicks = 0;
  std::uint32_t elapsed_seconds = 0;
  bool operator==(const InputCountersSnapshot&) const = default;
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
// The counts so far, measured against the process clock's steady time; the counters start again
// from zero at that moment.
InputCountersSnapshot take_input_counters();

}  // namespace tavrelo::activity
