#include "clipboard/history/clipboard_analytics.h"

#include <string>

#include "clipboard/history/content_types.h"
#include "database/analytics/analytics_ids.h"
#include "database/analytics/analytics_recorder.h"
#include "utils/utf8.h"

namespace tavrelo::clipboard {

void record_clipboard_analytics(database::Connection& connection, std::int64_t entry_id,
                                database::AnalyticsAction action, std::string_view content,
                                std::string_view content_type, std::string_view occurred_at) {
  database::AnalyticsMetrics metrics;
  metrics.character_count =
      content_type == kTextType ? static_cast<std::int64_t>(utf8::count_chars(utf8::to_valid(content))) : 0;
  metrics.support_context = database::detect_support_context(content);
  (void)database::track_analytics_event(connection, occurred_at, database::AnalyticsFeature::Clipboard,
                                        action, database::AnalyticsOutcome::Success,
                                        database::opaque_source_id("clipboard", std::to_string(entry_id)),
                                        database::AnalyticsSurface::Background, metrics);
}

}  // namespace tavrelo::clipboard
