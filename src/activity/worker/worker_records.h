#pragma once

#include <string>
#include <vector>

#include "activity/model/activity_records.h"
#include "database/connection.h"
#include "utils/clock.h"
#include "utils/result.h"

// What a tick that handled screenshots writes besides the journal.
namespace tavrelo::activity {

// A new row of `derived_sessions` under a fresh random id.
Status insert_derived_session(database::Connection& connection, const DerivedSession& session);

// The rows with these screenshots become 'processed' as of `now`.
Status mark_screenshots_processed(database::Connection& connection,
                                  const std::vector<ProcessingQueueEntry>& entries, Clock::WallTime now);

}  // namespace tavrelo::activity
