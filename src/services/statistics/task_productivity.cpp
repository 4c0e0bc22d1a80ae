#include "services/statistics/task_productivity.h"

#include <algorithm>

#include "database/shared_connection.h"
#include "services/statistics/local_dates.h"
#include "services/statistics/stats_worker.h"
#include "services/tasks/todoist_token.h"
#include "utils/log.h"

namespace tavrelo::statistics {

namespace {

Result<TaskProductivityStats> local_task_stats(std::optional<std::int64_t> daily_goal,
                                               const std::optional<std::string>& range) {
  return run_on_stats_worker<TaskProductivityStats>(
      [daily_goal, range]() {
        return database::shared_connection().with_connection([&](database::Connection& connection) {
          return compute_task_stats(connection, daily_goal, range, process_clock().now());
        });
      },
      kTaskJoinError);
}

}  // namespace

TaskProductivityStats productivity_from_todoist(const tasks::TodoistSyncResponse& reply, Clock::WallTime now) {
  TaskProductivityStats stats;
  stats.karma_trend = reply.user ? reply.user->karma_trend : "up";
  stats.karma = reply.user ? reply.user->karma : 0;
  stats.daily_goal = reply.user ? reply.user->daily_goal : 0;
  stats.weekly_goal = reply.user ? reply.user->weekly_goal : 0;
  stats.completed_count = reply.stats ? reply.stats->completed_count : 0;
  stats.daily_completed = 0;
  stats.weekly_completed = 0;
  if (reply.stats) {
    const std::string today = format_iso_date(local_date_of(now));
    for (const auto& day : reply.stats->days_items) {
      stats.days_items.push_back({day.date, day.total_completed});
      if (day.date == today) stats.daily_completed = day.total_completed;
    }
    for (const auto& week : reply.stats->week_items) {
      stats.week_items.push_back({week.from, week.to, week.total_completed});
      stats.weekly_completed = week.total_completed;
    }
  }
  std::ranges::stable_sort(stats.days_items, {}, &DayItem::date);
  std::ranges::stable_sort(stats.week_items, {}, &WeekItem::from);
  return stats;
}

Result<TaskProductivityStats> task_productivity_stats(const std::optional<std::string>& range) {
  TAVRELO_ASSIGN_OR_RETURN(TaskProductivityStats local, local_task_stats(std::nullopt, range));
  if (!tasks::get_todoist_token()) return local;

  auto reply = tasks::fetch_todoist_sync_stats();
  if (!reply) {
    log::warn(kStatsCommandsLogTarget, "Failed to fetch Todoist stats, falling back to local: " + reply.error_text());
    return local;
  }
  TaskProductivityStats remote = productivity_from_todoist(*reply, process_clock().now());
  if (remote.daily_goal == local.daily_goal) {
    remote.current_streak = local.current_streak;
    remote.longest_streak = local.longest_streak;
    return remote;
  }
  auto against_goal = local_task_stats(remote.daily_goal, range);
  if (!against_goal && against_goal.error_text().starts_with(kTaskJoinError)) return against_goal.error();
  if (against_goal) {
    remote.current_streak = against_goal->current_streak;
    remote.longest_streak = against_goal->longest_streak;
  }
  return remote;
}

}  // namespace tavrelo::statistics
