#include "queued_events.h"

#include "utils/clock.h"

namespace tavrelo::host::tests {

std::vector<PageEvent> drain(EventSubscription& subscription) {
  ManualClock clock;
  std::vector<PageEvent> events;
  while (auto event = subscription.next(clock, Clock::Duration::zero())) events.push_back(*event);
  return events;
}

}  // namespace tavrelo::host::tests
