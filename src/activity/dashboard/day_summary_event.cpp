#include "activity/dashboard/day_summary_event.h"

#include <limits>

#include "database/analytics/analytics_ids.h"
#include "database/analytics/analytics_recorder.h"
#include "database/shared_connection.h"
#include "utils/rfc3339.h"

namespace tavrelo::activity {
namespace {

using database::AnalyticsAction;
using database::AnalyticsFeature;

constexpr std::uint64_t kLargestMetric = std::numeric_limits<std::int64_t>::max();

std::int64_t saturated(std::uint64_t value) {
  return static_cast<std::int64_t>(std::min(value, kLargestMetric));
}

std::int64_t milliseconds_of(std::uint64_t seconds) {
  return seconds > kLargestMetric / 1000 ? saturated(kLargestMetric) : saturated(seconds * 1000);
}

}  // namespace

Status record_day_summary(std::string_view page_date, const DaySummary& summary, Clock::WallTime now) {
  const std::string occurred_at = std::string(page_date) + "T00:00:00Z";
  if (!parse_rfc3339(occurred_at).ok()) return Error("ANALYTICS_TRACKER_DATE_INVALID");
  const std::string source_id = database::opaque_source_id("day", page_date);
  const database::AnalyticsEventInput event{
      .event_id = database::derive_analytics_event_id(
          AnalyticsFeature::ActivityTracker, AnalyticsAction::TrackerDaySummarized, source_id, occurred_at),
      .occurred_at = occurred_at,
      .feature = AnalyticsFeature::ActivityTracker,
      .action = AnalyticsAction::TrackerDaySummarized,
      .outcome = database::AnalyticsOutcome::Success,
      .source_id = source_id,
      .surface = database::AnalyticsSurface::Statistics,
      .quantity = saturated(summary.input_events),
      .character_count = 0,
      .duration_ms = milliseconds_of(summary.duration_seconds),
      .focus_duration_ms = milliseconds_of(summary.deep_work_seconds),
      .result_count = summary.context_switches,
  };
  const std::string created_at = format_rfc3339(now);
  return database::shared_connection().with_connection([&](database::Connection& connection) {
    return database::upsert_analytics_event(connection, event, created_at);
  });
}

}  // namespace tavrelo::activity
