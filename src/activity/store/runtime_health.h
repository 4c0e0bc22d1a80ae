#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "activity/model/activity_records.h"
#include "database/connection.h"
#include "utils/clock.h"
#include "utils/result.h"

namespace tavrelo::activity {

// The oldest pending rows, at most `limit`. A row that does not read fails the whole read.
Result<std::vector<ProcessingQueueEntry>> list_pending_queue_items(database::Connection& connection,
                                                                   std::int64_t limit);

// Replaces the single row describing the worker's state.
Status write_runtime_health(database::Connection& connection, std::string_view activity_status,
                            const std::optional<std::string>& last_error_code, std::int64_t pending_count,
                            Clock::WallTime now);

// Writes the health row with the number of pending queue rows (counted up to 100) and `now`.
Status record_runtime_health(database::Connection& connection, std::string_view activity_status,
                             const std::optional<std::string>& last_error_code, Clock::WallTime now);

}  // namespace tavrelo::activity
