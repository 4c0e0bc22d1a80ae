#include "services/statistics/task_statistics.h"

#include <sqlite3.h>

#include <algorithm>
#include <cctype>
#include <map>

#include "services/statistics/local_dates.h"
#include "services/statistics/saturating.h"
#include "utils/rfc3339.h"

namespace tavrelo::statistics {

namespace {

struct TaskWindow {
  int days;
  int weeks;
};

TaskWindow task_window(const std::optional<std::string>& range) {
  if (!range) return {7, 4};
  std::string word;
  for (char c : *range) word += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  const auto first = word.find_first_not_of(" \t\r\n\f\v");
  word = first == std::string::npos ? "" : word.substr(first, word.find_last_not_of(" \t\r\n\f\v") - first + 1);
  if (word == "30d" || word == "days30") return {30, 4};
  if (word == "90d" || word == "days90" || word == "all") return {90, 12};
  if (word == "1y" || word == "year1") return {365, 52};
  return {7, 4};
}

constexpr std::string_view kCompletedPerLocalDay =
    "SELECT DATE(completed_at, 'localtime'), COUNT(*) FROM todo_tasks WHERE status = 'completed' AND completed_at "
    "IS NOT NULL GROUP BY DATE(completed_at, 'localtime')";
constexpr std::string_view kCompletedBetweenLocalDays =
    "SELECT COUNT(*) FROM todo_tasks WHERE status = 'completed' AND completed_at IS NOT NULL AND "
    "DATE(completed_at, 'localtime') >= ?1 AND DATE(completed_at, 'localtime') <= ?2";

std::int64_t count_or_zero(database::Connection& connection, std::string_view sql,
                           std::initializer_list<std::string_view> bound = {}) {
  auto statement = connection.prepare(sql);
  if (!statement) return 0;
  int index = 1;
  for (auto text : bound)
    if (!statement->bind_text(index++, text)) return 0;
  auto has_row = statement->step();
  if (!has_row || !*has_row || statement->column_type(0) != SQLITE_INTEGER) return 0;
  return statement->column_int64(0);
}

// Date slots from today back over `days` days, each at 0.
std::map<std::string, std::int64_t> day_slots(Date today, int days) {
  std::map<std::string, std::int64_t> slots;
  for (int back = 0; back < days; ++back) slots[format_iso_date(add_days(today, -back))] = 0;
  return slots;
}

std::int64_t count_on(const std::map<Date, std::int64_t>& per_day, Date day) {
  auto found = per_day.find(day);
  return found == per_day.end() ? 0 : found->second;
}

void fill_streaks(TaskProductivityStats& stats, const std::map<Date, std::int64_t>& per_day, Date today) {
  if (per_day.empty()) return;
  std::int64_t run = 0;
  std::int64_t run_to_yesterday = 0;
  const Date yesterday = add_days(today, -1);
  for (Date day = per_day.begin()->first; day <= today; day = add_days(day, 1)) {
    run = count_on(per_day, day) >= stats.daily_goal ? run + 1 : 0;
    stats.longest_streak = std::max(stats.longest_streak, run);
    if (day == yesterday) run_to_yesterday = run;
  }
  if (count_on(per_day, today) >= stats.daily_goal)
    stats.current_streak = run;
  else if (count_on(per_day, yesterday) >= stats.daily_goal)
    stats.current_streak = run_to_yesterday;
}

std::int64_t sum_days(const std::map<std::string, std::int64_t>& slots, Date today, int from_back, int to_back) {
  std::int64_t sum = 0;
  for (int back = from_back; back <= to_back; ++back) {
    auto found = slots.find(format_iso_date(add_days(today, -back)));
    if (found != slots.end()) sum += found->second;
  }
  return sum;
}

}  // namespace

Result<TaskProductivityStats> compute_task_stats(database::Connection& connection,
                                                 std::optional<std::int64_t> daily_goal,
                                                 const std::optional<std::string>& range, Clock::WallTime now) {
  const Date today = local_date_of(now);
  const TaskWindow window = task_window(range);
  TaskProductivityStats stats;
  stats.daily_goal = daily_goal.value_or(kDefaultDailyGoal);
  stats.weekly_goal = kWeeklyGoal;
  stats.completed_count = count_or_zero(connection, "SELECT COUNT(*) FROM todo_tasks WHERE status = 'completed'");
  stats.karma = stats.completed_count * 5;

  auto window_days = day_slots(today, window.days);
  auto last_30_days = day_slots(today, 30);
  std::map<Date, std::int64_t> completion_days;

  TAVRELO_ASSIGN_OR_RETURN(auto per_day, connection.prepare(kCompletedPerLocalDay));
  for (bool first = true;; first = false) {
    auto has_row = per_day.step();
    if (!has_row && first) return has_row.error();
    if (!has_row || !*has_row) break;
    if (per_day.column_type(0) != SQLITE_TEXT || per_day.column_type(1) != SQLITE_INTEGER) continue;
    const std::string date = per_day.column_text(0);
    const std::int64_t count = per_day.column_int64(1);
    for (auto* slots : {&window_days, &last_30_days})
      if (auto found = slots->find(date); found != slots->end()) found->second = count;
    if (auto day = parse_iso_date(date)) completion_days[*day] = count;
  }

  fill_streaks(stats, completion_days, today);

  const std::int64_t this_week = sum_days(last_30_days, today, 0, 6);
  const std::int64_t previous_week = sum_days(last_30_days, today, 7, 13);
  stats.karma_trend = this_week > previous_week ? "up" : this_week < previous_week ? "down" : "neutral";

  for (int back = 29; back >= 0; --back) {
    const std::string date = format_iso_date(add_days(today, -back));
    stats.karma_history.push_back({date, 5 * last_30_days[date]});
  }
  for (const auto& [date, count] : window_days) stats.days_items.push_back({date, count});
  stats.daily_completed = window_days[format_iso_date(today)];

  for (int k = window.weeks - 1; k >= 0; --k) {
    const Date end = add_days(today, -7 * k);
    WeekItem week{format_iso_date(add_days(end, -6)), format_iso_date(end), 0};
    week.total_completed = count_or_zero(connection, kCompletedBetweenLocalDays, {week.from, week.to});
    stats.week_items.push_back(week);
  }
  stats.weekly_completed = stats.week_items.empty() ? 0 : stats.week_items.back().total_completed;
  return stats;
}

Result<std::uint32_t> count_completed_tasks(database::Connection& connection, StatsRange range,
                                            Clock::WallTime now) {
  const auto start = stats_range_start_text(range, now);
  TAVRELO_ASSIGN_OR_RETURN(
      auto statement,
      connection.prepare(start ? "SELECT COUNT(*) FROM todo_tasks WHERE status = 'completed' AND completed_at >= ?1"
                               : "SELECT COUNT(*) FROM todo_tasks WHERE status = 'completed'"));
  if (start) TAVRELO_TRY(statement.bind_text(1, *start));
  TAVRELO_ASSIGN_OR_RETURN(bool has_row, statement.step());
  const std::int64_t count = has_row ? statement.column_int64(0) : 0;
  if (count < 0 || count > kMaxXp) return Error("out of range integral type conversion attempted");
  return static_cast<std::uint32_t>(count);
}

Json day_item_json(const DayItem& item) { return Json{{"date", item.date}, {"totalCompleted", item.total_completed}}; }

Json task_productivity_json(const TaskProductivityStats& stats) {
  Json days = Json::array();
  for (const auto& item : stats.days_items) days.push_back(day_item_json(item));
  Json weeks = Json::array();
  for (const auto& item : stats.week_items)
    weeks.push_back(Json{{"from", item.from}, {"to", item.to}, {"totalCompleted", item.total_completed}});
  Json karma = Json::array();
  for (const auto& item : stats.karma_history) karma.push_back(day_item_json(item));
  return Json{{"completedCount", stats.completed_count},
              {"dailyGoal", stats.daily_goal},
              {"dailyCompleted", stats.daily_completed},
              {"weeklyGoal", stats.weekly_goal},
              {"weeklyCompleted", stats.weekly_completed},
              {"karma", stats.karma},
              {"karmaTrend", stats.karma_trend},
              {"currentStreak", stats.current_streak},
              {"longestStreak", stats.longest_streak},
              {"daysItems", std::move(days)},
              {"weekItems", std::move(weeks)},
              {"karmaHistory", std::move(karma)}};
}

}  // namespace tavrelo::statistics
