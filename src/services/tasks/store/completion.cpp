#include "services/tasks/store/completion.h"

#include <optional>
#include <string>

#include "database/analytics/analytics_ids.h"
#include "database/analytics/analytics_recorder.h"
#include "services/tasks/store/recurrence.h"
#include "services/tasks/store/task_dates.h"
#include "services/tasks/store/task_records.h"
#include "services/tasks/store/task_store.h"
#include "utils/rfc3339.h"
#include "utils/utf8.h"

namespace tavrelo::tasks {

namespace {

constexpr std::chrono::seconds kQuickCompletionWindow{900};
constexpr std::int64_t kBasePoints = 25;
constexpr std::int64_t kQuickCompletionPoints = 10;
constexpr std::int64_t kMinimumPomodoroBonus = 5;

// Where the numeric offset of "YYYY-MM-DDTHH:MM:SS[.f]+hh:mm" (or +hhmm) begins.
std::optional<std::size_t> numeric_offset_at(std::string_view text) {
  if (text.size() < 24 || text[10] != 'T') return std::nullopt;
  for (std::size_t length : {std::size_t{6}, std::size_t{5}}) {
    const std::size_t at = text.size() - length;
    if (at >= 19 && (text[at] == '+' || text[at] == '-')) return at;
  }
  return std::nullopt;
}

// "YYYY-MM-DD HH:MM:SS" as UTC; "YYYY-MM-DDTHH:MM:SS[.f]" with a numeric offset as the written
// clock time taken as UTC (the offset is not applied); else RFC 3339. None when all fail.
std::optional<Clock::WallTime> parse_created_at(std::string_view text) {
  if (text.size() == 19 && text[10] == ' ') {
    if (auto time = parse_rfc3339(std::string(text) + "Z")) return *time;
  }
  if (const auto offset_at = numeric_offset_at(text)) {
    if (auto time = parse_rfc3339(std::string(text.substr(0, *offset_at)) + "+00:00")) return *time;
  }
  if (auto time = parse_rfc3339(text)) return *time;
  return std::nullopt;
}

database::AnalyticsAction completion_action(std::int64_t priority) {
  switch (priority) {
    case 1:
      return database::AnalyticsAction::TaskCompletedP1;
    case 2:
      return database::AnalyticsAction::TaskCompletedP2;
    case 3:
      return database::AnalyticsAction::TaskCompletedP3;
    default:
      return database::AnalyticsAction::TaskCompletedP4;
  }
}

void record_task_completed(database::Connection& connection, const Task& task,
                           const std::string& completed_at) {
  database::AnalyticsMetrics metrics;
  metrics.quantity = 1;
  metrics.character_count = static_cast<std::int64_t>(utf8::count_chars(utf8::to_valid(task.title)));
  metrics.support_context = database::detect_support_context(task.title);
  (void)database::track_analytics_event(connection, completed_at, database::AnalyticsFeature::Tasks,
                                        completion_action(task.priority), database::AnalyticsOutcome::Success,
                                        database::opaque_source_id("tracker", task.id),
                                        database::AnalyticsSurface::MainWindow, metrics);
}

Status write_completion(database::Connection& connection, const Task& task, const std::string& completed_at,
                        dates::Date today) {
  if (!task.recurrence) {
    TAVRELO_ASSIGN_OR_RETURN(database::Statement update,
                             connection.prepare("UPDATE todo_tasks SET status = 'completed', completed_at = "
                                                "?1 WHERE id = ?2 AND is_deleted = 0"));
    TAVRELO_TRY(update.bind_text(1, completed_at));
    TAVRELO_TRY(update.bind_text(2, task.id));
    return update.run();
  }
  TAVRELO_ASSIGN_OR_RETURN(
      database::Statement update,
      connection.prepare("UPDATE todo_tasks SET due_date = ?1 WHERE id = ?2 AND is_deleted = 0"));
  TAVRELO_TRY(update.bind_text(1, next_due_date(task.due_date, *task.recurrence, today)));
  TAVRELO_TRY(update.bind_text(2, task.id));
  return update.run();
}

}  // namespace

TaskCompletionResult completion_reward(std::chrono::seconds age, bool overdue, bool pomodoro_boost) {
  TaskCompletionResult result;
  result.was_anti_cheated = age < kQuickCompletionWindow;
  result.was_overdue = overdue;
  std::int64_t points = result.was_anti_cheated ? kQuickCompletionPoints : kBasePoints;
  if (overdue) points /= 2;
  if (pomodoro_boost) result.pomodoro_bonus_xp = std::max(points / 2, kMinimumPomodoroBonus);
  result.xp_earned = points + result.pomodoro_bonus_xp;
  return result;
}

Result<TaskCompletionResult> complete_task_in_db(database::Connection& connection, std::string_view id,
                                                 bool pomodoro_boost) {
  TAVRELO_ASSIGN_OR_RETURN(const Task task, get_task_by_id(connection, id));
  const Clock::WallTime now = process_clock().now();
  if (task.status == "completed") return TaskCompletionResult{};

  const auto created = parse_created_at(task.created_at).value_or(now);
  const auto age = std::chrono::duration_cast<std::chrono::seconds>(now - created);
  const dates::Date today = dates::local_date_of(now);
  const std::optional<dates::Date> due_day = task.due_date ? due_calendar_date(*task.due_date) : std::nullopt;
  const bool overdue = due_day && *due_day < today;

  const std::string completed_at = format_rfc3339(now);
  TAVRELO_TRY(write_completion(connection, task, completed_at, today));
  record_task_completed(connection, task, completed_at);
  return completion_reward(age, overdue, pomodoro_boost);
}

}  // namespace tavrelo::tasks
