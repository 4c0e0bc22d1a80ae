#include "activity/input_counters.h"

#include <algorithm>
#include <chrono>
#include <limits>

namespace tavrelo::activity {

namespace {

struct CounterCell {
  std::mutex mutex;
  InputCounters counters{0, 0, 0, process_clock().steady_now()};
};

CounterCell& cell() {
  static CounterCell counters;
  return counters;
}

}  // namespace

LockedInputCounters lock_input_counters() {
  return LockedInputCounters(cell().mutex, cell().counters);
}

void record_keystroke(bool is_deletion) {
  auto counters = lock_input_counters();
  ++counters->keystrokes;
  if (is_deletion) ++counters->deletions;
}

void record_pointer_event() {
  auto counters = lock_input_counters();
  ++counters->clicks;
}

InputCountersSnapshot take_input_counters() {
  auto counters = lock_input_counters();
  const Clock::SteadyTime now = process_clock().steady_now();
  const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(now - counters->last_reset).count();
  const InputCountersSnapshot snapshot{counters->keystrokes, counters->deletions, counters->clicks,
                                       static_cast<std::uint32_t>(std::clamp<std::int64_t>(
                                           seconds, 0, std::numeric_limits<std::uint32_t>::max()))};
  *counters = InputCounters{0, 0, 0, now};
  return snapshot;
}

}  // namespace tavrelo::activity
