#pragma once

#include <cstdint>
#include <vector>

#include "activity/model/activity_records.h"
#include "database/connection.h"
#include "utils/clock.h"
#include "utils/result.h"

// Readers of the recorded activity that the worker, the journal and the page share. Each answers
// the database's message when a statement fails, or a row's decoding error.
namespace tavrelo::activity {

// The newest events first (ties in insertion order), at most `limit`.
Result<std::vector<RawActivityEvent>> list_recent_raw_events(database::Connection& connection,
                                                             std::int64_t limit);
// Events created in [start, end), newest first.
Result<std::vector<RawActivityEvent>> list_raw_events_between(database::Connection& connection,
                                                              Clock::WallTime start, Clock::WallTime end);
// The sessions that ended last first, at most `limit`.
Result<std::vector<DerivedSession>> list_recent_sessions(database::Connection& connection,
                                                         std::int64_t limit);
// Sessions ending at or after `since`, the latest end first.
Result<std::vector<DerivedSession>> list_sessions_ending_since(database::Connection& connection,
                                                               Clock::WallTime since);

}  // namespace tavrelo::activity
