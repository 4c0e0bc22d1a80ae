#include "support/runtime_steps.h"

#include <gtest/gtest.h>

#include <future>

namespace tavrelo::testing {

void advance_and_run_due(AdvanceableClock& clock, runtime::Runtime& runtime, Clock::Duration by) {
  using namespace std::chrono_literals;
  clock.advance(by);
  // A marker due now is taken with, or after, every task due by now; once it ran and the
  // runtime is idle, they all have.
  std::promise<void> marker;
  auto marker_ran = marker.get_future();
  runtime.delay(0s, [&marker](const runtime::AbortHandle&) { marker.set_value(); });
  ASSERT_EQ(marker_ran.wait_for(10s), std::future_status::ready);
  runtime.wait_idle();
}

}  // namespace tavrelo::testing
