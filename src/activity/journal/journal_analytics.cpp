#include "activity/journal/journal_analytics.h"

#include <string>

#include "database/analytics/analytics_ids.h"
#include "database/analytics/analytics_recorder.h"
#include "database/shared_connection.h"
#include "database/snippets/snippet_analytics.h"
#include "utils/rfc3339.h"
#include "utils/utf8.h"

namespace tavrelo::activity {

namespace {

std::string journal_source_id(std::string_view raw_source_id) {
  return database::opaque_source_id("journal", raw_source_id);
}

}  // namespace

Status record_journal_analytics(database::AnalyticsAction action, bool success,
                                std::string_view raw_source_id, std::optional<std::string_view> text,
                                std::optional<std::int64_t> duration_ms) {
  database::AnalyticsMetrics metrics;
  metrics.quantity = 1;
  metrics.duration_ms = duration_ms;
  if (text) {
    metrics.character_count = static_cast<std::int64_t>(utf8::count_chars(utf8::to_valid(*text)));
    metrics.support_context = database::detect_support_context(*text);
  }
  const auto outcome = success ? database::AnalyticsOutcome::Success : database::AnalyticsOutcome::Failure;
  return database::shared_connection().with_connection([&](database::Connection& connection) -> Status {
    TAVRELO_TRY(database::track_analytics_event(
        connection, now_rfc3339(), database::AnalyticsFeature::Journal, action, outcome,
        journal_source_id(raw_source_id), database::AnalyticsSurface::Journal, metrics));
    return {};
  });
}

Status delete_journal_usage(std::string_view journal_id) {
  return database::shared_connection().with_connection([&](database::Connection& connection) {
    return database::delete_analytics_by_source(connection, journal_source_id(journal_id));
  });
}

}  // namespace tavrelo::activity
