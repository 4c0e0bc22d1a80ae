#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "database/connection.h"
#include "utils/clock.h"
#include "utils/result.h"

namespace tavrelo::activity {

// One row of the screenshot processing queue, as the worker and the pages read it.
struct ProcessingQueueEntry {
  std::string screenshot_ref_hash;
  std::optional<std::string> encrypted_file_path;
  std::string status;  // "pending", "processed", "failed", "skipped" or "deleted"
  std::int32_t retry_count = 0;
  std::optional<std::string> last_error_code;
  Clock::WallTime created_at;
  Clock::WallTime updated_at;
  Clock::WallTime expires_at;
  std::string privacy_level;  // "safe", "private" or "sensitive"
};

// The oldest pending rows, at most `limit`. A row with an unknown status or privacy level, or an
// instant that does not parse, fails the whole read.
Result<std::vector<ProcessingQueueEntry>> list_pending_queue_items(database::Connection& connection,
                                                                   std::int64_t limit);

// Replaces the single row describing the worker's state.
Status write_runtime_health(database::Connection& connection, std::string_view activity_status,
                            const std::optional<std::string>& last_error_code, std::int64_t pending_count,
                            Clock::WallTime now);

}  // namespace tavrelo::activity
