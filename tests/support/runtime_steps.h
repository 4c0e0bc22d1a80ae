#pragma once

#include "utils/clock.h"
#include "utils/threads/runtime.h"

namespace tavrelo::testing {

// Moves `clock` on by `by` and waits until every delayed task of `runtime` due by then has run
// (the runtime takes its time from `clock`).
void advance_and_run_due(AdvanceableClock& clock, runtime::Runtime& runtime, Clock::Duration by);

}  // namespace tavrelo::testing
