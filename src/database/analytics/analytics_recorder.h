#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "database/analytics/analytics_event.h"
#include "database/connection.h"
#include "utils/result.h"

namespace tavrelo::database {

inline constexpr std::string_view kEventIdInvalid = "ANALYTICS_EVENT_ID_INVALID";
inline constexpr std::string_view kTimestampInvalid = "ANALYTICS_TIMESTAMP_INVALID";
inline constexpr std::string_view kMetricOutOfRange = "ANALYTICS_METRIC_OUT_OF_RANGE";
inline constexpr std::string_view kSourceIdNotOpaque = "ANALYTICS_SOURCE_ID_NOT_OPAQUE";

// The first failing rule's code: event id length, timestamp, metric ranges, source identifier.
Status validate_analytics_event(const AnalyticsEventInput& event);

// Validates and inserts one event through a connection whose lock the caller holds. True when a
// row was inserted, false when an event with that id already existed.
Result<bool> record_analytics_event(Connection& connection, const AnalyticsEventInput& event);

// Validates and inserts one event, or refreshes the measures (quantity, durations, result count)
// and `created_at` of the row that already has its id; the caller holds the connection's lock.
Status upsert_analytics_event(Connection& connection, const AnalyticsEventInput& event,
                              std::string_view created_at);

// Records an event with the identifier derived from its feature, action, source and time text;
// the caller holds the shared connection's lock and chooses the time text.
Result<bool> track_analytics_event(Connection& connection, std::string_view occurred_at, AnalyticsFeature feature,
                                   AnalyticsAction action, AnalyticsOutcome outcome,
                                   const std::optional<std::string>& source_id, AnalyticsSurface surface,
                                   const AnalyticsMetrics& metrics);

// The shared recording routine for callers that do not hold the lock: stamps the current time
// with nanoseconds (so each call is distinct) and inserts under the lock, or, while an
// AnalyticsWriter runs, validates and queues the event for it and answers true.
Result<bool> track_analytics_event_locked(AnalyticsFeature feature, AnalyticsAction action, AnalyticsOutcome outcome,
                                          const std::optional<std::string>& source_id, AnalyticsSurface surface,
                                          const AnalyticsMetrics& metrics);

}  // namespace tavrelo::database
