#include "activity/input_counters.h"

#include <utility>

namespace tavrelo::activity {

namespace {

struct CounterCell {
  std::mutex mutex;
  InputCounters counters{0, 0, 0, process_clock().now()};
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
  ++counters->pointer_events;
}

InputCounters take_input_counters() {
  auto counters = lock_input_counters();
  return std::exchange(*counters, InputCounters{0, 0, 0, process_clock().now()});
}

}  // namespace tavrelo::activity
