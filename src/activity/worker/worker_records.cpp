#include "activity/worker/worker_records.h"

#include "utils/json_record.h"
#include "utils/random.h"
#include "utils/rfc3339.h"

namespace tavrelo::activity {

Status insert_derived_session(database::Connection& connection, const DerivedSession& session) {
  TAVRELO_ASSIGN_OR_RETURN(
      auto insert,
      connection.prepare("INSERT INTO derived_sessions (id, session_start, session_end, focus_session_type, "
                         "project_tag, topic_cluster, context_switch_count, output_counter, blocker_signal, "
                         "evidence_density_score) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10)"));
  TAVRELO_TRY(insert.bind_text(1, new_uuid_v4()));
  TAVRELO_TRY(insert.bind_text(2, format_rfc3339(session.session_start)));
  TAVRELO_TRY(insert.bind_text(3, format_rfc3339(session.session_end)));
  TAVRELO_TRY(insert.bind_text(4, json::variant_name(session.focus_session_type)));
  TAVRELO_TRY(insert.bind_optional_text(5, session.project_tag));
  TAVRELO_TRY(insert.bind_optional_text(6, session.topic_cluster));
  TAVRELO_TRY(insert.bind_int64(7, session.context_switch_count));
  TAVRELO_TRY(insert.bind_int64(8, session.output_counter));
  TAVRELO_TRY(insert.bind_optional_text(9, session.blocker_signal));
  TAVRELO_TRY(insert.bind_double(10, static_cast<double>(session.evidence_density_score)));
  return insert.run();
}

Status mark_screenshots_processed(database::Connection& connection,
                                  const std::vector<ProcessingQueueEntry>& entries, Clock::WallTime now) {
  TAVRELO_ASSIGN_OR_RETURN(
      auto update,
      connection.prepare("UPDATE processing_queue SET status = 'processed', updated_at = ?1 WHERE "
                         "screenshot_ref_hash = ?2"));
  const std::string stamp = format_rfc3339(now);
  for (const auto& entry : entries) {
    update.reset();
    TAVRELO_TRY(update.bind_text(1, stamp));
    TAVRELO_TRY(update.bind_text(2, entry.screenshot_ref_hash));
    TAVRELO_TRY(update.run());
  }
  return {};
}

}  // namespace tavrelo::activity
