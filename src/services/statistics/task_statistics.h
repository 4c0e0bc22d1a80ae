#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "database/connection.h"
#include "services/statistics/stats_range.h"
#include "utils/clock.h"
#include "utils/json.h"
#include "utils/result.h"

namespace tavrelo::statistics {

struct DayItem {
  std::string date;  // "YYYY-MM-DD"
  std::int64_t total_completed = 0;
  bool operator==(const DayItem&) const = default;
};

struct WeekItem {
  std::string from;
  std::string to;
  std::int64_t total_completed = 0;
  bool operator==(const WeekItem&) const = default;
};

inline constexpr std::int64_t kDefaultDailyGoal = 10;
inline constexpr std::int64_t kWeeklyGoal = 50;

// Task productivity: local figures, or those of the connected Todoist account.
struct TaskProductivityStats {
  std::int64_t completed_count = 0;
  std::int64_t daily_goal = kDefaultDailyGoal;
  std::int64_t daily_completed = 0;
  std::int64_t weekly_goal = kWeeklyGoal;
  std::int64_t weekly_completed = 0;
  std::int64_t karma = 0;
  std::string karma_trend = "neutral";
  std::int64_t current_streak = 0;
  std::int64_t longest_streak = 0;
  std::vector<DayItem> days_items;
  std::vector<WeekItem> week_items;
  std::vector<DayItem> karma_history;
};

// The local figures from `todo_tasks` for a range text ("7d"/"days7" … "all"; anything else is
// seven days), with today the local date of `now`. Under the caller's lock; fails only when the
// per-day statement cannot run.
Result<TaskProductivityStats> compute_task_stats(database::Connection& connection,
                                                 std::optional<std::int64_t> daily_goal,
                                                 const std::optional<std::string>& range, Clock::WallTime now);

// Completed tasks whose completion time text is not before the range's start. Under the
// caller's lock.
Result<std::uint32_t> count_completed_tasks(database::Connection& connection, StatsRange range,
                                            Clock::WallTime now);

Json day_item_json(const DayItem& item);
Json task_productivity_json(const TaskProductivityStats& stats);

}  // namespace tavrelo::statistics
