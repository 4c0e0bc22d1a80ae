#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>

#include "database/connection.h"
#include "services/statistics/stats_range.h"
#include "utils/clock.h"
#include "utils/json.h"
#include "utils/result.h"

namespace tavrelo::statistics {

// Ledger totals over a range; active days are counted by UTC date.
struct AnalyticsAggregate {
  std::int64_t meaningful_actions = 0;
  std::int64_t total_quantity = 0;
  std::int64_t total_characters = 0;
  std::int64_t total_focus_duration_ms = 0;
  std::int64_t active_days = 0;
  std::map<std::string, std::int64_t> feature_counts;  // "tasks" holds the completed-task count
};

inline constexpr std::size_t kFeatureFigureCount = 18;

// One feature's figures (events, quantity, … result_samples, in the order the page reads them) and
// its per-action counts.
struct FeatureAnalyticsSummary {
  std::array<std::int64_t, kFeatureFigureCount> figures{};
  std::map<std::string, std::int64_t> action_counts;
  std::map<std::string, std::int64_t> action_character_counts;
};

struct AnalyticsBreakdown {
  AnalyticsAggregate overview;
  std::map<std::string, FeatureAnalyticsSummary> features;  // features with events in the range
};

// Under the caller's lock; the tasks figure is not included.
Result<AnalyticsAggregate> compute_analytics_aggregate(database::Connection& connection, StatsRange range,
                                                       Clock::WallTime now);
// Under the caller's lock: the per-feature figures with their action counts.
Result<std::map<std::string, FeatureAnalyticsSummary>> compute_feature_summaries(database::Connection& connection,
                                                                                 StatsRange range,
                                                                                 Clock::WallTime now);

// Takes the shared connection's lock itself; a failing count leaves the counts as they were.
void put_completed_task_count(AnalyticsAggregate& aggregate, StatsRange range, Clock::WallTime now);

Json analytics_aggregate_json(const AnalyticsAggregate& aggregate);
Json analytics_breakdown_json(const AnalyticsBreakdown& breakdown);

}  // namespace tavrelo::statistics
