#include "services/statistics/analytics_summary.h"

#include <string_view>

#include "database/column_reads.h"
#include "services/statistics/row_reading.h"
#include "database/shared_connection.h"
#include "services/statistics/task_statistics.h"

namespace tavrelo::statistics {

namespace {

struct FeatureFigure {
  std::string_view key;
  std::string_view expression;
};

constexpr std::array<FeatureFigure, kFeatureFigureCount> kFeatureFigures{{
    {"events", "COUNT(*)"},
    {"quantity", "COALESCE(SUM(quantity), 0)"},
    {"characters", "COALESCE(SUM(character_count), 0)"},
    {"active_days", "COUNT(DISTINCT DATE(occurred_at))"},
    {"successes", "COALESCE(SUM(CASE WHEN outcome = 'success' THEN 1 ELSE 0 END), 0)"},
    {"failures", "COALESCE(SUM(CASE WHEN outcome = 'failure' THEN 1 ELSE 0 END), 0)"},
    {"empty_results", "COALESCE(SUM(CASE WHEN outcome = 'empty' THEN 1 ELSE 0 END), 0)"},
    {"support_actions", "COALESCE(SUM(support_context), 0)"},
    {"support_characters", "COALESCE(SUM(CASE WHEN support_context = 1 THEN character_count ELSE 0 END), 0)"},
    {"support_successes",
     "COALESCE(SUM(CASE WHEN support_context = 1 AND outcome = 'success' THEN 1 ELSE 0 END), 0)"},
    {"support_failures",
     "COALESCE(SUM(CASE WHEN support_context = 1 AND outcome = 'failure' THEN 1 ELSE 0 END), 0)"},
    {"support_total_duration_ms", "COALESCE(SUM(CASE WHEN support_context = 1 THEN duration_ms ELSE 0 END), 0)"},
    {"support_duration_samples",
     "COALESCE(SUM(CASE WHEN support_context = 1 AND duration_ms IS NOT NULL THEN 1 ELSE 0 END), 0)"},
    {"total_duration_ms", "COALESCE(SUM(duration_ms), 0)"},
    {"duration_samples", "COUNT(duration_ms)"},
    {"total_focus_duration_ms", "COALESCE(SUM(focus_duration_ms), 0)"},
    {"total_results", "COALESCE(SUM(result_count), 0)"},
    {"result_samples", "COUNT(result_count)"},
}};

// The range filter and its bound start: " WHERE occurred_at >= ?1", or nothing for "all".
struct RangeFilter {
  std::string clause;
  std::optional<std::string> start;
};

// With a start, the groupings below are written "+feature" so that the planner reads the window
// through the time index instead of walking the whole (feature, action) index for its order.
RangeFilter range_filter(StatsRange range, Clock::WallTime now) {
  auto start = stats_range_start_text(range, now);
  return {start ? " WHERE occurred_at >= ?1" : "", std::move(start)};
}

std::string group_by(const RangeFilter& filter, std::string_view columns) {
  return (filter.start ? "GROUP BY +" : "GROUP BY ") + std::string(columns);
}

Result<database::Statement> prepare_filtered(database::Connection& connection, const std::string& sql,
                                             const RangeFilter& filter) {
  TAVRELO_ASSIGN_OR_RETURN(auto statement, connection.prepare(sql));
  if (filter.start) TAVRELO_TRY(statement.bind_text(1, *filter.start));
  return statement;
}

Json counts_json(const std::map<std::string, std::int64_t>& counts) {
  Json object = Json::object();
  for (const auto& [key, count] : counts) object[key] = count;
  return object;
}

}  // namespace

Result<AnalyticsAggregate> compute_analytics_aggregate(database::Connection& connection, StatsRange range,
                                                       Clock::WallTime now) {
  const RangeFilter filter = range_filter(range, now);
  AnalyticsAggregate aggregate;
  {
    TAVRELO_ASSIGN_OR_RETURN(
        auto totals,
        prepare_filtered(connection,
                         "SELECT COUNT(*), COALESCE(SUM(quantity), 0), COALESCE(SUM(character_count), 0),\n"
                         "COALESCE(SUM(focus_duration_ms), 0), COUNT(DISTINCT DATE(occurred_at))\n"
                         "FROM analytics_events" + filter.clause,
                         filter));
    TAVRELO_ASSIGN_OR_RETURN(bool has_row, totals.step());
    if (has_row) {
      std::int64_t* fields[] = {&aggregate.meaningful_actions, &aggregate.total_quantity, &aggregate.total_characters,
                                &aggregate.total_focus_duration_ms, &aggregate.active_days};
      for (int column = 0; column < 5; ++column) {
        TAVRELO_ASSIGN_OR_RETURN(*fields[column], database::read_int64_column(totals, column));
      }
    }
  }
  TAVRELO_ASSIGN_OR_RETURN(
      auto per_feature,
      prepare_filtered(connection, "SELECT feature, COUNT(*) FROM analytics_events" + filter.clause + " " + group_by(filter, "feature"),
                       filter));
  TAVRELO_TRY(for_each_row(per_feature, [&](database::Statement& row) -> Status {
    TAVRELO_ASSIGN_OR_RETURN(std::string feature, database::read_text_column(row, 0));
    TAVRELO_ASSIGN_OR_RETURN(aggregate.feature_counts[feature], database::read_int64_column(row, 1));
    return {};
  }));
  return aggregate;
}

Result<std::map<std::string, FeatureAnalyticsSummary>> compute_feature_summaries(database::Connection& connection,
                                                                                 StatsRange range,
                                                                                 Clock::WallTime now) {
  const RangeFilter filter = range_filter(range, now);
  std::string sql = "SELECT feature,\n";
  for (std::size_t i = 0; i < kFeatureFigures.size(); ++i)
    sql += std::string(kFeatureFigures[i].expression) + (i + 1 < kFeatureFigures.size() ? ",\n" : "\n");
  sql += "FROM analytics_events" + filter.clause + "\n" + group_by(filter, "feature");

  std::map<std::string, FeatureAnalyticsSummary> features;
  TAVRELO_ASSIGN_OR_RETURN(auto summaries, prepare_filtered(connection, sql, filter));
  TAVRELO_TRY(for_each_row(summaries, [&](database::Statement& row) -> Status {
    TAVRELO_ASSIGN_OR_RETURN(std::string feature, database::read_text_column(row, 0));
    FeatureAnalyticsSummary summary;
    for (std::size_t i = 0; i < kFeatureFigureCount; ++i) {
      TAVRELO_ASSIGN_OR_RETURN(summary.figures[i], database::read_int64_column(row, static_cast<int>(i) + 1));
    }
    features[feature] = std::move(summary);
    return {};
  }));

  TAVRELO_ASSIGN_OR_RETURN(
      auto actions,
      prepare_filtered(connection,
                       "SELECT feature, action, COUNT(*), COALESCE(SUM(character_count), 0)\nFROM analytics_events" +
                           filter.clause + "\n" + group_by(filter, "feature, action"),
                       filter));
  TAVRELO_TRY(for_each_row(actions, [&](database::Statement& row) -> Status {
    TAVRELO_ASSIGN_OR_RETURN(std::string feature, database::read_text_column(row, 0));
    TAVRELO_ASSIGN_OR_RETURN(std::string action, database::read_text_column(row, 1));
    TAVRELO_ASSIGN_OR_RETURN(std::int64_t count, database::read_int64_column(row, 2));
    TAVRELO_ASSIGN_OR_RETURN(std::int64_t characters, database::read_int64_column(row, 3));
    auto found = features.find(feature);
    if (found == features.end()) return {};
    found->second.action_counts[action] = count;
    found->second.action_character_counts[action] = characters;
    return {};
  }));
  return features;
}

void put_completed_task_count(AnalyticsAggregate& aggregate, StatsRange range, Clock::WallTime now) {
  auto completed = database::shared_connection().with_connection(
      [&](database::Connection& connection) { return count_completed_tasks(connection, range, now); });
  if (completed) aggregate.feature_counts["tasks"] = *completed;
}

Json analytics_aggregate_json(const AnalyticsAggregate& aggregate) {
  return Json{{"meaningful_actions", aggregate.meaningful_actions},
              {"total_quantity", aggregate.total_quantity},
              {"total_characters", aggregate.total_characters},
              {"total_focus_duration_ms", aggregate.total_focus_duration_ms},
              {"active_days", aggregate.active_days},
              {"feature_counts", counts_json(aggregate.feature_counts)}};
}

Json analytics_breakdown_json(const AnalyticsBreakdown& breakdown) {
  Json features = Json::object();
  for (const auto& [feature, summary] : breakdown.features) {
    Json entry = Json::object();
    for (std::size_t i = 0; i < kFeatureFigureCount; ++i) entry[std::string(kFeatureFigures[i].key)] = summary.figures[i];
    entry["action_counts"] = counts_json(summary.action_counts);
    entry["action_character_counts"] = counts_json(summary.action_character_counts);
    features[feature] = std::move(entry);
  }
  return Json{{"overview", analytics_aggregate_json(breakdown.overview)}, {"features", std::move(features)}};
}

}  // namespace tavrelo::statistics
