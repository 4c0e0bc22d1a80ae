#include "database/snippets/snippet_analytics.h"

#include "database/analytics/analytics_ids.h"
#include "database/analytics/analytics_recorder.h"
#include "utils/rfc3339.h"
#include "utils/utf8.h"

namespace tavrelo::database {

void record_snippet_saved_event(Connection& connection, const snippets::Snippet& snippet,
                                AnalyticsAction action) {
  AnalyticsMetrics metrics;
  metrics.quantity = 1;
  metrics.character_count = static_cast<std::int64_t>(utf8::count_chars(utf8::to_valid(snippet.snippet)));
  metrics.support_context = detect_support_context(snippet.snippet);
  (void)track_analytics_event(connection, now_rfc3339(), AnalyticsFeature::Tavrelo, action,
                              AnalyticsOutcome::Success, opaque_source_id("snippet", snippet.uuid),
                              AnalyticsSurface::MainWindow, metrics);
}

Status delete_analytics_by_source(Connection& connection, std::string_view source_id) {
  TAVRELO_ASSIGN_OR_RETURN(Statement statement,
                           connection.prepare("DELETE FROM analytics_events WHERE source_id = ?1"));
  TAVRELO_TRY(statement.bind_text(1, source_id));
  return statement.run();
}

}  // namespace tavrelo::database
