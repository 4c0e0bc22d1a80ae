#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "database/connection.h"
#include "services/tasks/store/task_records.h"
#include "utils/result.h"

// The task lists, on a connection whose lock the caller holds. Deleted tasks never appear;
// subtasks appear beside their parents. A due date is compared by its date part (its first ten
// characters), so that one with a time of day belongs to its day.
namespace tavrelo::tasks {

// `project_filter` (compared exactly): "inbox" (no project), "today" (due today or before),
// "upcoming" (due after today, up to the local date 7 × 24 hours from now), or any other text
// as a project id; none lists every task. Completed tasks only with `include_completed`.
// Ordered by position, then newest first.
Result<std::vector<TaskListItem>> list_tasks(database::Connection& connection,
                                             const std::optional<std::string>& project_filter,
                                             bool include_completed);

// Active tasks due today or before, by position.
Result<std::vector<TaskListItem>> list_today_tasks(database::Connection& connection);

// The subtasks of a task, completed ones included, by position.
Result<std::vector<TaskListItem>> list_subtasks(database::Connection& connection, std::string_view parent_id);

}  // namespace tavrelo::tasks
