#include "engine/usage_recording.h"

#include "database/analytics/analytics_ids.h"
#include "database/analytics/analytics_recorder.h"
#include "database/history/usage_writers.h"
#include "database/shared_connection.h"
#include "utils/clock.h"
#include "utils/log.h"
#include "utils/rfc3339.h"
#include "utils/threads/runtime.h"

namespace tavrelo::engine {

namespace {

constexpr std::string_view kUsageRecordingLogTarget = "tavrelo_lib::engine::substitution";

void write_audit_row(const UsageRecord& record, const std::string& now) {
  (void)database::shared_connection().with_connection([&](database::Connection& connection) -> Status {
    TAVRELO_ASSIGN_OR_RETURN(
        auto statement, connection.prepare("INSERT INTO snippet_audit_log (snippet_uuid, snippet_keyword, "
                                           "triggered_at, source_app, expansion_duration_ms) "
                                           "VALUES (?1, ?2, ?3, ?4, ?5)"));
    TAVRELO_TRY(statement.bind_text(1, record.uuid));
    TAVRELO_TRY(statement.bind_text(2, record.keyword));
    TAVRELO_TRY(statement.bind_text(3, now));
    TAVRELO_TRY(statement.bind_null(4));
    TAVRELO_TRY(statement.bind_int64(5, record.elapsed_ms));
    auto stepped = statement.step();
    if (!stepped) return make_error(stepped.error_text());
    return {};
  });
}

void track_expansion(const UsageRecord& record, std::int32_t chars) {
  database::AnalyticsMetrics metrics;
  metrics.quantity = 1;
  metrics.character_count = chars;
  metrics.duration_ms = record.elapsed_ms;
  metrics.support_context = database::detect_support_context(record.final_text);
  auto tracked = database::track_analytics_event_locked(
      database::AnalyticsFeature::Tavrelo, database::AnalyticsAction::SnippetExpanded,
      database::AnalyticsOutcome::Success, database::opaque_source_id("snippet", record.uuid),
      database::AnalyticsSurface::Background, metrics);
  if (!tracked)
    log::error(kUsageRecordingLogTarget, "Failed to record snippet analytics: " + tracked.error_text());
}

}  // namespace

void record_snippet_usage(const UsageRecord& record) {
  // Handing each row to its writer wakes a thread, and the audit commit flushes to disk: all of
  // it happens in one task off the expansion's path.
  runtime::process_runtime().spawn_blocking(
      [record, now = format_rfc3339(record.triggered_at)](const runtime::AbortHandle&) {
        const std::int32_t chars = database::count_unicode_scalars(record.final_text);
        database::send_last_used({record.uuid, now});
        database::send_usage_event({record.uuid, record.keyword, record.name, now, chars});
        write_audit_row(record, now);
        track_expansion(record, chars);
      });
}

}  // namespace tavrelo::engine
