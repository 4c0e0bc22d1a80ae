#include "activity/store/runtime_health.h"

#include <algorithm>
#include <array>

#include "utils/rfc3339.h"

namespace tavrelo::activity {
namespace {

constexpr std::array<std::string_view, 5> queue_statuses = {"pending", "processed", "failed", "skipped",
                                                            "deleted"};
constexpr std::array<std::string_view, 3> privacy_levels = {"safe", "private", "sensitive"};

template <std::size_t N>
bool is_one_of(const std::array<std::string_view, N>& words, const std::string& text) {
  return std::find(words.begin(), words.end(), text) != words.end();
}

Result<ProcessingQueueEntry> entry_from_row(const database::Statement& row) {
  ProcessingQueueEntry entry;
  entry.screenshot_ref_hash = row.column_text(0);
  entry.encrypted_file_path = row.column_optional_text(1);
  entry.status = row.column_text(2);
  entry.retry_count = static_cast<std::int32_t>(row.column_int64(3));
  entry.last_error_code = row.column_optional_text(4);
  entry.privacy_level = row.column_text(8);
  if (!is_one_of(queue_statuses, entry.status)) return Error("Unknown queue status: " + entry.status);
  if (!is_one_of(privacy_levels, entry.privacy_level))
    return Error("Unknown privacy level: " + entry.privacy_level);
  const std::array<Clock::WallTime*, 3> instants = {&entry.created_at, &entry.updated_at, &entry.expires_at};
  for (std::size_t i = 0; i < instants.size(); ++i) {
    auto parsed = parse_rfc3339(row.column_text(static_cast<int>(5 + i)));
    if (!parsed) return parsed.error();
    *instants[i] = *parsed;
  }
  return entry;
}

}  // namespace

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
    auto entry = entry_from_row(*query);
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

}  // namespace tavrelo::activity
