#include "commands/system/statistics_commands.h"

#include <cstdint>

#include "database/analytics/analytics_recorder.h"
#include "database/analytics/heatmap.h"
#include "database/shared_connection.h"
#include "services/statistics/achievements.h"
#include "services/statistics/analytics_summary.h"
#include "services/statistics/gamification.h"
#include "services/statistics/stats_worker.h"
#include "services/statistics/task_productivity.h"
#include "services/statistics/usage_statistics.h"

namespace tavrelo::commands {

namespace {

using statistics::kStatsTaskPanicked;
using statistics::run_on_stats_worker;

// Runs one command's database work on the blocking pool under the shared connection's lock.
template <typename Work>
Result<Json> stats_task(Work work) {
  return run_on_stats_worker<Json>(
      [work = std::move(work)]() -> Result<Json> { return database::shared_connection().with_connection(work); },
      kStatsTaskPanicked);
}

Result<Json> get_heatmap_data(const CommandCall& call) {
  TAVRELO_ASSIGN_OR_RETURN(std::uint32_t days, call.args.required<std::uint32_t>("days"));
  TAVRELO_ASSIGN_OR_RETURN(auto rows, database::heatmap_data(days));
  Json answer = Json::array();
  for (const auto& row : rows) answer.push_back(Json::array({row.date, row.count}));
  return answer;
}

Result<Json> get_gamification_state(const CommandCall&) {
  return stats_task([](database::Connection& connection) -> Result<Json> {
    TAVRELO_ASSIGN_OR_RETURN(auto state, statistics::recompute_gamification(connection, process_clock().now()));
    return statistics::gamification_state_json(state);
  });
}

Result<Json> get_achievement_progress(const CommandCall&) {
  return stats_task([](database::Connection& connection) -> Result<Json> {
    TAVRELO_ASSIGN_OR_RETURN(auto progress,
                             statistics::compute_achievement_progress(connection, process_clock().now()));
    Json answer = Json::object();
    for (const auto& [id, entry] : progress) answer[id] = Json{{"current", entry.current}, {"target", entry.target}};
    return answer;
  });
}

Result<Json> record_ui_analytics_event(const CommandCall& call) {
  TAVRELO_ASSIGN_OR_RETURN(auto event, call.args.required<database::AnalyticsEventInput>("event"));
  return stats_task([event = std::move(event)](database::Connection& connection) -> Result<Json> {
    TAVRELO_ASSIGN_OR_RETURN(bool inserted, database::record_analytics_event(connection, event));
    return Json(inserted);
  });
}

Result<Json> get_statistics_overview(const CommandCall& call) {
  TAVRELO_ASSIGN_OR_RETURN(auto range, call.args.required<statistics::StatsRange>("range"));
  return run_on_stats_worker<Json>(
      [range]() -> Result<Json> {
        const auto now = process_clock().now();
        TAVRELO_ASSIGN_OR_RETURN(auto aggregate, database::shared_connection().with_connection(
                                                     [&](database::Connection& connection) {
                                                       return statistics::compute_analytics_aggregate(connection,
                                                                                                      range, now);
                                                     }));
        statistics::put_completed_task_count(aggregate, range, now);
        return statistics::analytics_aggregate_json(aggregate);
      },
      kStatsTaskPanicked);
}

Result<Json> get_statistics_breakdown(const CommandCall& call) {
  TAVRELO_ASSIGN_OR_RETURN(auto range, call.args.required<statistics::StatsRange>("range"));
  return run_on_stats_worker<Json>(
      [range]() -> Result<Json> {
        const auto now = process_clock().now();
        TAVRELO_ASSIGN_OR_RETURN(
            auto breakdown,
            database::shared_connection().with_connection(
                [&](database::Connection& connection) -> Result<statistics::AnalyticsBreakdown> {
                  TAVRELO_ASSIGN_OR_RETURN(auto overview,
                                           statistics::compute_analytics_aggregate(connection, range, now));
                  TAVRELO_ASSIGN_OR_RETURN(auto features,
                                           statistics::compute_feature_summaries(connection, range, now));
                  return statistics::AnalyticsBreakdown{std::move(overview), std::move(features)};
                }));
        statistics::put_completed_task_count(breakdown.overview, range, now);
        return statistics::analytics_breakdown_json(breakdown);
      },
      kStatsTaskPanicked);
}

Result<Json> get_task_productivity_stats(const CommandCall& call) {
  TAVRELO_ASSIGN_OR_RETURN(auto range, call.args.optional<std::string>("range"));
  TAVRELO_ASSIGN_OR_RETURN(auto stats, statistics::task_productivity_stats(range));
  return statistics::task_productivity_json(stats);
}

Result<Json> get_usage_summary(const CommandCall&) {
  return stats_task(
      [](database::Connection& connection) { return statistics::usage_summary(connection, process_clock().now()); });
}

Result<Json> get_snippet_stats(const CommandCall&) {
  return stats_task([](database::Connection& connection) { return statistics::snippet_counts(connection); });
}

Result<Json> get_comprehensive_stats(const CommandCall&) {
  return stats_task(
      [](database::Connection& connection) -> Result<Json> { return statistics::comprehensive_counts(connection); });
}

Result<Json> get_snippet_count_by_group(const CommandCall&) {
  return stats_task([](database::Connection& connection) { return statistics::snippet_count_by_group(connection); });
}

Result<Json> get_peak_hour(const CommandCall&) {
  return stats_task([](database::Connection& connection) { return statistics::peak_hour(connection); });
}

Result<Json> get_top_snippets(const CommandCall& call) {
  TAVRELO_ASSIGN_OR_RETURN(std::uint32_t limit, call.args.required<std::uint32_t>("limit"));
  return stats_task([limit](database::Connection& connection) -> Result<Json> {
    TAVRELO_ASSIGN_OR_RETURN(auto rows, statistics::top_snippets(connection, limit, process_clock().now()));
    return statistics::top_snippets_json(rows);
  });
}

Result<Json> get_weekly_chart_data(const CommandCall&) {
  return stats_task(
      [](database::Connection& connection) { return statistics::weekly_chart(connection, process_clock().now()); });
}

Result<Json> get_recent_activity(const CommandCall& call) {
  TAVRELO_ASSIGN_OR_RETURN(std::uint32_t limit, call.args.required<std::uint32_t>("limit"));
  return stats_task(
      [limit](database::Connection& connection) { return statistics::recent_activity(connection, limit); });
}

}  // namespace

void register_statistics_commands(CommandRegistry& registry) {
  registry.add("get_heatmap_data", get_heatmap_data);
  registry.add("get_gamification_state", get_gamification_state);
  registry.add("get_achievement_progress", get_achievement_progress);
  registry.add("record_ui_analytics_event", record_ui_analytics_event);
  registry.add("get_statistics_overview", get_statistics_overview);
  registry.add("get_statistics_breakdown", get_statistics_breakdown);
  registry.add("get_task_productivity_stats", get_task_productivity_stats);
  registry.add("get_usage_summary", get_usage_summary);
  registry.add("get_snippet_stats", get_snippet_stats);
  registry.add("get_comprehensive_stats", get_comprehensive_stats);
  registry.add("get_snippet_count_by_group", get_snippet_count_by_group);
  registry.add("get_peak_hour", get_peak_hour);
  registry.add("get_top_snippets", get_top_snippets);
  registry.add("get_weekly_chart_data", get_weekly_chart_data);
  registry.add("get_recent_activity", get_recent_activity);
}

}  // namespace tavrelo::commands
