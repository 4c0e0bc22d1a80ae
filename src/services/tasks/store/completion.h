#pragma once

#include <chrono>
#include <cstdint>
#include <string_view>

#include "database/connection.h"
#include "utils/json_record.h"
#include "utils/result.h"

namespace tavrelo::tasks {

struct TaskCompletionResult {
  std::int64_t xp_earned = 0;
  bool was_anti_cheated = false;  // completed less than 900 s after it was created
  bool was_overdue = false;       // due before today's local date
  std::int64_t pomodoro_bonus_xp = 0;

  bool operator==(const TaskCompletionResult&) const = default;
};

// 25 points, or 10 for a task younger than 900 s; halved when overdue; the pomodoro bonus adds
// half of that, at least 5.
TaskCompletionResult completion_reward(std::chrono::seconds age, bool overdue, bool pomodoro_boost);

// Completes a non-deleted task on a connection whose lock the caller holds. A one-off task
// becomes "completed"; a recurring one (any recurrence, the empty text included) stays active
// and moves to its next due date. Either way the "task_completed_p<priority>" event is recorded
// on the same connection. An already completed task gives the zero result and changes nothing.
Result<TaskCompletionResult> complete_task_in_db(database::Connection& connection, std::string_view id,
                                                 bool pomodoro_boost);

}  // namespace tavrelo::tasks

namespace tavrelo::json {

template <>
struct RecordTraits<tasks::TaskCompletionResult> {
  using R = tasks::TaskCompletionResult;
  static constexpr std::string_view name = "TaskCompletionResult";
  static auto fields() {
    return std::make_tuple(field("xpEarned", &R::xp_earned), field("wasAntiCheated", &R::was_anti_cheated),
                           field("wasOverdue", &R::was_overdue),
                           field("pomodoroBonusXp", &R::pomodoro_bonus_xp));
  }
};

}  // namespace tavrelo::json
