#pragma once

#include "activity/worker/screenshot_reflection.h"
#include "database/connection.h"
#include "utils/clock.h"
#include "utils/result.h"

namespace tavrelo::activity {

// Inserts the journal as "pending" (to be rendered by the day's generation) under its tag, then
// its evidence links stamped with `now`; a sensitive link keeps no source value. Stops at the
// first failing statement: a journal whose id exists stores nothing.
Status store_reflection_journal(database::Connection& connection, const TaggedJournal& tagged,
                                Clock::WallTime now);

}  // namespace tavrelo::activity
