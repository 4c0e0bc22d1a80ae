#include "database/analytics/analytics_recorder.h"

#include <algorithm>
#include <atomic>
#include <chrono>

#include "database/analytics/analytics_ids.h"
#include "database/analytics/analytics_writer.h"
#include "database/shared_connection.h"
#include "utils/clock.h"
#include "utils/rfc3339.h"

namespace tavrelo::database {

namespace {

constexpr std::string_view kInsertEvent =
    "INSERT OR IGNORE INTO analytics_events (\n"
    "event_id, occurred_at, feature, action, outcome, source_id, surface,\n"
    "quantity, character_count, duration_ms, focus_duration_ms, result_count,\n"
    "support_context, legacy, created_at\n"
    ") VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14, ?15)";

constexpr std::string_view kUpsertEvent =
    "INSERT INTO analytics_events (event_id, occurred_at, feature, action, outcome, source_id, surface, "
    "quantity, character_count, duration_ms, focus_duration_ms, result_count, support_context, legacy, "
    "created_at) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14, ?15) "
    "ON CONFLICT(event_id) DO UPDATE SET quantity = excluded.quantity, duration_ms = excluded.duration_ms, "
    "focus_duration_ms = excluded.focus_duration_ms, result_count = excluded.result_count, "
    "created_at = excluded.created_at";

// Each call gets its own instant even when the clock has not moved (a coarse or manual clock),
// so two recordings of the same event through the locked entry never merge.
Clock::WallTime distinct_now() {
  static std::atomic<std::int64_t> last_nanos{0};
  const auto now = std::chrono::duration_cast<std::chrono::nanoseconds>(process_clock().now().time_since_epoch());
  std::int64_t previous = last_nanos.load();
  std::int64_t stamp = 0;
  do {
    stamp = std::max<std::int64_t>(now.count(), previous + 1);
  } while (!last_nanos.compare_exchange_weak(previous, stamp));
  return Clock::WallTime(std::chrono::duration_cast<Clock::WallTime::duration>(std::chrono::nanoseconds(stamp)));
}

bool optional_negative(const std::optional<std::int64_t>& value) { return value && *value < 0; }

Status bind_event(Statement& statement, const AnalyticsEventInput& event, std::string_view created_at) {
  TAVRELO_TRY(statement.bind_text(1, event.event_id));
  TAVRELO_TRY(statement.bind_text(2, event.occurred_at));
  TAVRELO_TRY(statement.bind_text(3, analytics_feature_as_str(event.feature)));
  TAVRELO_TRY(statement.bind_text(4, analytics_action_as_str(event.action)));
  TAVRELO_TRY(statement.bind_text(5, analytics_outcome_as_str(event.outcome)));
  TAVRELO_TRY(statement.bind_optional_text(6, event.source_id));
  TAVRELO_TRY(statement.bind_text(7, analytics_surface_as_str(event.surface)));
  TAVRELO_TRY(statement.bind_int64(8, event.quantity));
  TAVRELO_TRY(statement.bind_int64(9, event.character_count));
  TAVRELO_TRY(statement.bind_optional_int64(10, event.duration_ms));
  TAVRELO_TRY(statement.bind_optional_int64(11, event.focus_duration_ms));
  TAVRELO_TRY(statement.bind_optional_int64(12, event.result_count));
  TAVRELO_TRY(statement.bind_int64(13, event.support_context ? 1 : 0));
  TAVRELO_TRY(statement.bind_int64(14, event.legacy ? 1 : 0));
  return statement.bind_text(15, created_at);
}

AnalyticsEventInput build_event(std::string_view occurred_at, AnalyticsFeature feature, AnalyticsAction action,
                                AnalyticsOutcome outcome, const std::optional<std::string>& source_id,
                                AnalyticsSurface surface, const AnalyticsMetrics& metrics) {
  return AnalyticsEventInput{
      .event_id = derive_analytics_event_id(feature, action, source_id, occurred_at),
      .occurred_at = std::string(occurred_at),
      .feature = feature,
      .action = action,
      .outcome = outcome,
      .source_id = source_id,
      .surface = surface,
      .quantity = metrics.quantity,
      .character_count = metrics.character_count,
      .duration_ms = metrics.duration_ms,
      .focus_duration_ms = metrics.focus_duration_ms,
      .result_count = metrics.result_count,
      .support_context = metrics.support_context,
      .legacy = metrics.legacy,
  };
}

}  // namespace

Status validate_analytics_event(const AnalyticsEventInput& event) {
  if (event.event_id.empty() || event.event_id.size() > 128) return Error(std::string(kEventIdInvalid));
  if (!parse_rfc3339(event.occurred_at).ok()) return Error(std::string(kTimestampInvalid));
  if (event.quantity < 0 || event.character_count < 0 || optional_negative(event.duration_ms) ||
      optional_negative(event.focus_duration_ms) || optional_negative(event.result_count)) {
    return Error(std::string(kMetricOutOfRange));
  }
  if (event.source_id && !is_opaque_source_id(*event.source_id)) return Error(std::string(kSourceIdNotOpaque));
  return {};
}

Result<bool> record_analytics_event(Connection& connection, const AnalyticsEventInput& event) {
  TAVRELO_TRY(validate_analytics_event(event));
  const std::string created_at = format_rfc3339(process_clock().now());
  TAVRELO_ASSIGN_OR_RETURN(auto statement, connection.prepare(kInsertEvent));
  TAVRELO_TRY(bind_event(statement, event, created_at));
  TAVRELO_TRY(statement.run());
  return connection.changes() == 1;
}

Status upsert_analytics_event(Connection& connection, const AnalyticsEventInput& event,
                              std::string_view created_at) {
  TAVRELO_TRY(validate_analytics_event(event));
  TAVRELO_ASSIGN_OR_RETURN(auto statement, connection.prepare(kUpsertEvent));
  TAVRELO_TRY(bind_event(statement, event, created_at));
  return statement.run();
}

Result<bool> track_analytics_event(Connection& connection, std::string_view occurred_at, AnalyticsFeature feature,
                                   AnalyticsAction action, AnalyticsOutcome outcome,
                                   const std::optional<std::string>& source_id, AnalyticsSurface surface,
                                   const AnalyticsMetrics& metrics) {
  return record_analytics_event(connection,
                                build_event(occurred_at, feature, action, outcome, source_id, surface, metrics));
}

Result<bool> track_analytics_event_locked(AnalyticsFeature feature, AnalyticsAction action, AnalyticsOutcome outcome,
                                          const std::optional<std::string>& source_id, AnalyticsSurface surface,
                                          const AnalyticsMetrics& metrics) {
  const std::string occurred_at = format_rfc3339(distinct_now(), SecondFraction::Nanos, UtcOffset::Zulu);
  if (!shared_connection().is_open()) return Error(std::string(kDatabaseNotInitialized));
  auto event = build_event(occurred_at, feature, action, outcome, source_id, surface, metrics);
  TAVRELO_TRY(validate_analytics_event(event));
  // The time stamp is unique, so the row cannot exist yet: a queued event is as good as inserted.
  if (offer_to_analytics_writer(event)) return true;
  return shared_connection().with_connection(
      [&](Connection& connection) { return record_analytics_event(connection, event); });
}

}  // namespace tavrelo::database
