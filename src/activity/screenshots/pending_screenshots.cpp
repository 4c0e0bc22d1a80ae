#include "activity/screenshots/pending_screenshots.h"

#include <set>

#include "activity/store/runtime_health.h"
#include "utils/rfc3339.h"

namespace tavrelo::activity {

Status expire_pending_screenshots(database::Connection& connection, const ScreenshotFiles& files,
                                  Clock::WallTime now) {
  TAVRELO_ASSIGN_OR_RETURN(auto query, connection.prepare("SELECT id, screenshot_ref_hash, expires_at FROM "
                                                          "processing_queue WHERE status = 'pending'"));
  std::vector<std::pair<std::int64_t, std::string>> expired;
  std::set<std::string> still_pending;
  for (;;) {
    TAVRELO_ASSIGN_OR_RETURN(const bool row, query.step());
    if (!row) break;
    const auto expires = parse_rfc3339(query.column_text(2));
    if (expires && now > *expires) {
      expired.emplace_back(query.column_int64(0), query.column_text(1));
    } else {
      still_pending.insert(query.column_text(1));
    }
  }
  TAVRELO_ASSIGN_OR_RETURN(
      auto update,
      connection.prepare("UPDATE processing_queue SET status = 'deleted', updated_at = ?1 WHERE id = ?2"));
  for (const auto& [id, hash] : expired) {
    // A later row of the same screen shares the file.
    if (!still_pending.contains(hash)) files.remove_screenshot(hash);
    update.reset();
    TAVRELO_TRY(update.bind_text(1, format_rfc3339(now)));
    TAVRELO_TRY(update.bind_int64(2, id));
    TAVRELO_TRY(update.run());
  }
  return {};
}

std::vector<PendingScreenshotUI> list_pending_screenshots(database::Connection& connection) {
  auto pending = list_pending_queue_items(connection, kListedPendingScreenshots);
  std::vector<PendingScreenshotUI> listed;
  if (!pending) return listed;
  for (const auto& entry : *pending)
    listed.push_back({entry.screenshot_ref_hash, format_rfc3339(entry.created_at)});
  return listed;
}

}  // namespace tavrelo::activity
