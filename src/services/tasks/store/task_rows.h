#pragma once

#include <string_view>

#include "database/connection.h"
#include "services/tasks/store/task_records.h"
#include "utils/result.h"

namespace tavrelo::tasks {

// The columns of a whole task, read by `read_task_row` (positions 0 to 13).
inline constexpr std::string_view kTaskColumns =
    "SELECT id, title, description, status, priority, project_id, parent_id, due_date, recurrence, tags, "
    "is_deleted, created_at, completed_at, sort_order";

// The columns of a task list, read by `map_task_list_row` (positions 0 to 12).
inline constexpr std::string_view kTaskListColumns =
    "SELECT id, title, description, priority, due_date, tags, status, project_id, parent_id, sort_order, "
    "created_at, recurrence, completed_at";

// A value that is not of its column's type (a NULL title) fails the row, and so the whole read.
Result<Task> read_task_row(const database::Statement& row);
Result<TaskListItem> map_task_list_row(const database::Statement& row);

// Every row of a prepared, bound list statement.
Result<std::vector<TaskListItem>> read_task_list(database::Statement& statement);

}  // namespace tavrelo::tasks
