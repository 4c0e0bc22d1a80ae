#include "activity/store/runtime_health.h"

#include "utils/rfc3339.h"

namespace tavrelo::activity {

Result<std::vector<ProcessingQueueEntry>> list_pending_queue_items(database::Connection& connection,
                                                                   std::int64_t limit) {
  auto query = connection.prepare(
      "SELECT screenshot_ref_hash, encrypted_file_path, status, retry_count, last_error_code, created_at, "
      "updated_at, expires_at, privacy_level FROM processing_queue WHERE status = 'pending' "
      "ORDER BY created_at ASC LIMIT ?1");
  TAVRELO_TRY(query);
  TAVRELO_TRY(query->bind_int64(1, limit));
  std::vector<ProcessingQueueEntry> entries;
  for (;;) {
    auto row = query->step();
    TAVRELO_TRY(row);
    if (!*row) return entries;
    auto entry = queue_entry_from_row(*query);
    TAVRELO_TRY(entry);
    entries.push_back(std::move(*entry));
  }
}

Status write_runtime_health(database::Connection& connection, std::string_view activity_status,
                            const std::optional<std::string>& last_error_code, std::int64_t pending_count,
                            Clock::WallTime now) {
  auto insert = connection.prepare(
      "INSERT OR REPLACE INTO runtime_health (id, activity_status, last_error_code, pending_count, "
      "updated_at) "
      "VALUES (1, ?1, ?2, ?3, ?4)");
  TAVRELO_TRY(insert);
  TAVRELO_TRY(insert->bind_text(1, activity_status));
  TAVRELO_TRY(insert->bind_optional_text(2, last_error_code));
  TAVRELO_TRY(insert->bind_int64(3, pending_count));
  TAVRELO_TRY(insert->bind_text(4, format_rfc3339(now)));
  return insert->run();
}

Status record_runtime_health(database::Connection& connection, std::string_view activity_status,
                             const std::optional<std::string>& last_error_code, Clock::WallTime now) {
  constexpr std::int64_t kCountedPendingRows = 100;
  TAVRELO_ASSIGN_OR_RETURN(const auto pending, list_pending_queue_items(connection, kCountedPendingRows));
  return write_runtime_health(connection, activity_status, last_error_code,
                              static_cast<std::int64_t>(pending.size()), now);
}

}  // namespace tavrelo::activity
